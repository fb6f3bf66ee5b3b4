# The methods and constructors one real run called, from its trace: each
# exact overload PowerShell 7 chose, held against .NET Framework 4.8.
#
# Trace-Command -Name MethodInvocation prints one line per call with the
# overload's signature; a constructor's line names its type, a method's does
# not, and property reads and writes are not traced at all. So the receiver
# is found in the script: Set-PSDebug -Trace 1 in the same host stream gives
# the line of the statement each call belongs to, and the call of that name
# there is typed statically (StaticTypes.ps1). Where that fails, the types of
# the running .NET that declare a method of exactly that signature stand in.
# A call that neither places is counted, not checked.

function Read-TraceLog {
    # { Line; Signature } per distinct call; Line 0 when the log has no
    # Set-PSDebug lines before it.
    param([string] $TraceLog)
    $seen = @{}
    $line = 0
    foreach ($text in [System.IO.File]::ReadLines($TraceLog)) {
        $text = $text -replace '\x1b\[[0-9;]*m', ''
        if ($text -match '^DEBUG:\s+(\d+)\+ ') {
            $line = [int]$Matches[1]
        }
        elseif ($text -match 'MethodInvocation Information: \d+ : Invoking method: (.+)$') {
            $key = "$line/$($Matches[1])"
            if (-not $seen.ContainsKey($key)) {
                $seen[$key] = $true
                [pscustomobject]@{ Line = $line; Signature = $Matches[1].TrimEnd() }
            }
        }
    }
}

function ConvertFrom-MethodSignature {
    # "static string GetFileName(string path)", "System.Text.StringBuilder
    # new(string value)": { Constructor; Static; Type; Name; Parameters }.
    param([string] $Signature)
    if ($Signature -match '^(?<type>\S+) new\((?<parameters>.*)\)$') {
        return [pscustomobject]@{ Constructor = $true; Static = $true; Type = $Matches.type; Name = 'new'; Parameters = @(Split-ParameterList $Matches.parameters) }
    }
    if ($Signature -match '^(?<static>static )?(?<return>\S+) (?<name>[^\s(\[]+)(\[[^\]]*\])?\((?<parameters>.*)\)$') {
        return [pscustomobject]@{ Constructor = $false; Static = $Matches.ContainsKey('static'); Type = $null; Name = $Matches.name; Parameters = @(Split-ParameterList $Matches.parameters) }
    }
    $null
}

function Split-ParameterList {
    # The parameter types of "string separator, Params System.Object[]
    # values, int count = 0", generic arguments in brackets kept whole.
    param([string] $Text)
    if ($Text.Trim() -eq '') { return }
    $depth = 0
    $start = 0
    $parts = [System.Collections.Generic.List[string]]::new()
    for ($i = 0; $i -lt $Text.Length; $i++) {
        if ($Text[$i] -eq '[') { $depth++ }
        elseif ($Text[$i] -eq ']') { $depth-- }
        elseif ($Text[$i] -eq ',' -and $depth -eq 0) {
            $parts.Add($Text.Substring($start, $i - $start))
            $start = $i + 1
        }
    }
    $parts.Add($Text.Substring($start))
    foreach ($part in $parts) {
        # "Type name", or the type alone where .NET gives no name
        $declaration = (($part -replace ' = .*$', '').Trim() -replace '^Params ', '' -replace '^\[ref\] ', '').Trim()
        $space = $declaration.LastIndexOf(' ')
        if ($space -lt 0) { $declaration } else { $declaration.Substring(0, $space) }
    }
}

function Find-TraceFinding {
    param([string] $Path, $Context, [string] $TraceLog, [hashtable] $Tally)
    Import-ScriptAssembly $Context.Root
    $calls = @(Read-TraceLog $TraceLog)
    $names = @{}
    foreach ($call in $calls) {
        $signature = ConvertFrom-MethodSignature $call.Signature
        if ($null -ne $signature) { $names[$signature.Name] = $true }
    }
    $declared = $null
    foreach ($call in $calls) {
        $signature = ConvertFrom-MethodSignature $call.Signature
        if ($null -eq $signature) { continue }
        $parameterTypes = @(foreach ($text in $signature.Parameters) { $text -as [type] })
        # A receiver typed only as object (a hashtable's value, say) is
        # untyped: the declaring types of the traced method stand in.
        $candidates = @(foreach ($placed in @(Get-PlacedReceiver $Context $call.Line $signature)) {
                if ($null -ne $placed -and $placed.FullName -eq 'System.Object') { $null } else { $placed }
            })
        if ($signature.Constructor) {
            $typeName = ConvertTo-TypeName (Get-CurrentTypeName $signature.Type)
            if (Test-ScriptTypeName $Context $typeName) { continue }
            $candidates = @(Resolve-ReferenceType $Context.Reference $typeName)
        }
        elseif ($candidates.Count -eq 0 -or $candidates -contains $null) {
            if ($null -eq $declared) { $declared = Get-DeclaringTypeIndex $names }
            $candidates = @($candidates | Where-Object { $null -ne $_ }) + @(Find-DeclaringType $Context $declared $signature $parameterTypes)
        }
        $candidates = @($candidates | Where-Object { $null -ne $_ })
        $extent = Get-TraceExtent $Context $call.Line
        if ($candidates.Count -eq 0) {
            if ($signature.Constructor) {
                New-Finding $Path $extent 'trace' "$($call.Signature): the type is not in .NET Framework 4.8"
            }
            else { $Tally.TraceUnplaced++ }
            continue
        }
        $Tally.Traced++
        $match = @(foreach ($type in $candidates) { Find-ExactOverload $type $signature $parameterTypes })
        if ($match.Count -gt 0) { continue }
        $typeNames = @($candidates | ForEach-Object { Format-TypeName $_ } | Sort-Object -Unique) -join ', '
        $overloads = @(@(foreach ($type in $candidates) {
                    if ($signature.Constructor) { $type.GetConstructors() } else { Find-ReferenceMethod $type $signature.Name $signature.Static }
                }) | ForEach-Object { $_.ToString() } | Sort-Object -Unique)
        $has = if ($overloads.Count -gt 0) { "; 4.8 has: $($overloads -join '; ')" } else { '' }
        New-Finding $Path $extent 'trace' "$($call.Signature) on $typeNames`: not in .NET Framework 4.8, so 5.1 calls another overload or fails$has"
    }
}

function Import-ScriptAssembly {
    # The assemblies the script adds, so that their types resolve here too.
    param([System.Management.Automation.Language.ScriptBlockAst] $Ast)
    foreach ($command in $Ast.FindAll({ $args[0] -is [System.Management.Automation.Language.CommandAst] -and $args[0].GetCommandName() -eq 'Add-Type' }, $true)) {
        $binding = [System.Management.Automation.Language.StaticParameterBinder]::BindCommand($command, $true)
        if (-not $binding.BoundParameters.ContainsKey('AssemblyName')) { continue }
        foreach ($name in $binding.BoundParameters['AssemblyName'].Value.FindAll({ $args[0] -is [System.Management.Automation.Language.StringConstantExpressionAst] }, $true)) {
            Add-Type -AssemblyName $name.Value -ErrorAction Ignore
        }
    }
}

function Get-TraceExtent {
    # Where a finding points: the first statement on the traced line.
    param($Context, [int] $Line)
    $statement = $Context.Root.Find({ $args[0] -is [System.Management.Automation.Language.StatementAst] -and $args[0].Extent.StartLineNumber -eq $Line }, $true)
    if ($null -ne $statement) { return $statement.Extent }
    $Context.Root.Extent
}

function Get-PlacedReceiver {
    # The receiver types of the calls of that name in the statements that
    # begin on the traced line; $null for a call whose receiver is untyped.
    param($Context, [int] $Line, $Signature)
    if ($Line -le 0 -or $Signature.Constructor) { return }
    $statements = @($Context.Root.FindAll({ $args[0] -is [System.Management.Automation.Language.StatementAst] -and $args[0].Extent.StartLineNumber -eq $Line }, $true))
    if ($statements.Count -eq 0) { return }
    $last = ($statements | ForEach-Object { $_.Extent.EndLineNumber } | Measure-Object -Maximum).Maximum
    $calls = $Context.Root.FindAll({
            $args[0] -is [System.Management.Automation.Language.InvokeMemberExpressionAst] -and
            $args[0].Extent.StartLineNumber -ge $Line -and $args[0].Extent.StartLineNumber -le $last -and
            $args[0].Member -is [System.Management.Automation.Language.StringConstantExpressionAst] -and
            $args[0].Member.Value -eq $Signature.Name -and $args[0].Static -eq $Signature.Static
        }, $true)
    foreach ($call in $calls) {
        if ($call.Static) {
            if ($call.Expression -is [System.Management.Automation.Language.TypeExpressionAst]) {
                Resolve-ReferenceType $Context.Reference $call.Expression.TypeName
            }
            else { $null }
            continue
        }
        $receiver = Get-ExpressionType $Context $call.Expression
        if ($null -eq $receiver) { $null } else { $receiver.Type }
    }
}

function Get-DeclaringTypeIndex {
    # The public methods of those names in the running .NET, by name.
    param([hashtable] $Names)
    $index = @{}
    $flags = [System.Reflection.BindingFlags]'Public, Instance, Static, DeclaredOnly'
    foreach ($assembly in [AppDomain]::CurrentDomain.GetAssemblies()) {
        if ($assembly.IsDynamic) { continue }
        try { $types = $assembly.GetExportedTypes() } catch { continue }
        foreach ($type in $types) {
            foreach ($method in $type.GetMethods($flags)) {
                if (-not $Names.ContainsKey($method.Name)) { continue }
                if (-not $index.ContainsKey($method.Name)) { $index[$method.Name] = [System.Collections.Generic.List[object]]::new() }
                $index[$method.Name].Add($method)
            }
        }
    }
    $index
}

function Find-DeclaringType {
    # The 4.8 types of the running .NET's types that declare exactly that method.
    param($Context, [hashtable] $Index, $Signature, [object[]] $ParameterTypes)
    if (-not $Index.ContainsKey($Signature.Name) -or $ParameterTypes -contains $null) { return }
    foreach ($method in $Index[$Signature.Name]) {
        if ($method.IsStatic -ne $Signature.Static -or $method.DeclaringType.ContainsGenericParameters) { continue }
        $parameters = $method.GetParameters()
        if ($parameters.Count -ne $ParameterTypes.Count) { continue }
        $same = $true
        for ($i = 0; $i -lt $parameters.Count; $i++) {
            $type = $parameters[$i].ParameterType
            if ($type.IsByRef) { $type = $type.GetElementType() }
            if ($type -ne $ParameterTypes[$i]) { $same = $false; break }
        }
        if ($same) { Get-ReferenceTypeByFullName $Context.Reference (Format-TypeName $method.DeclaringType) }
    }
}

function Find-ExactOverload {
    # The 4.8 overload with exactly those parameter types, if any.
    param([type] $Type, $Signature, [object[]] $ParameterTypes)
    $overloads = if ($Signature.Constructor) { $Type.GetConstructors() } else { Find-ReferenceMethod $Type $Signature.Name $Signature.Static }
    foreach ($overload in $overloads) {
        $parameters = @(if ($overload -is [System.Reflection.PropertyInfo]) { $overload.GetIndexParameters() } else { $overload.GetParameters() })
        if ($parameters.Count -ne $ParameterTypes.Count) { continue }
        $same = $true
        for ($i = 0; $i -lt $parameters.Count; $i++) {
            $type = $parameters[$i].ParameterType
            if ($type.IsByRef) { $type = $type.GetElementType() }
            if ($null -ne $ParameterTypes[$i] -and (Format-TypeName $type) -ne (Format-TypeName $ParameterTypes[$i])) { $same = $false; break }
        }
        if ($same) { $overload }
    }
}

function Get-CurrentTypeName {
    # A type as the trace prints it ("guid", "System.Collections.Generic.List[int]")
    # by its full name, resolved by the running PowerShell.
    param([string] $Text)
    $type = $Text -as [type]
    if ($null -eq $type) { return $Text }
    Format-TypeName $type
}
