# Every .NET type the script names and every member it uses on a value of a
# known type (StaticTypes.ps1 says which), held against .NET Framework 4.8
# and the 5.1 automation API. A member exists when the type, a base type or
# an extended interface has one of that name that takes that many arguments.

# Members PowerShell itself gives every value (5.1 as well).
$script:IntrinsicMembers = 'Count', 'Length', 'ForEach', 'Where', 'PSObject', 'PSBase', 'PSAdapted', 'PSExtended', 'PSTypeNames'

function Find-MemberFinding {
    # Returns the findings; counts what it could and could not check in $Tally.
    param([string] $Path, $Context, [hashtable] $Tally)
    $Context.Reference.Namespaces = @($Context.Root.UsingStatements |
        Where-Object { $_.UsingStatementKind -eq 'Namespace' } | ForEach-Object { $_.Name.Value })
    foreach ($node in $Context.Root.FindAll({ $true }, $true)) {
        switch ($node.GetType().Name) {
            { $_ -in 'TypeExpressionAst', 'TypeConstraintAst' } {
                Test-TypeName $Path $Context $node $node.TypeName $false $Tally
            }
            'AttributeAst' { Test-TypeName $Path $Context $node $node.TypeName $true $Tally }
            'CommandAst' { Test-CommandType $Path $Context $node $Tally }
            { $_ -in 'MemberExpressionAst', 'InvokeMemberExpressionAst' } { Test-Member $Path $Context $node $Tally }
        }
    }
}

function Test-TypeName {
    param([string] $Path, $Context, $Node, $TypeName, [bool] $Attribute, [hashtable] $Tally)
    $Tally.Types++
    if ($null -eq (Resolve-ReferenceType $Context.Reference $TypeName -Attribute:$Attribute) -and -not (Test-ScriptTypeName $Context $TypeName)) {
        New-Finding $Path $Node.Extent 'type' "[$($TypeName.FullName)] is not a type of .NET Framework 4.8 or of the Windows PowerShell 5.1 API (or not by that name in 5.1)"
    }
}

function Test-ScriptTypeName {
    # Whether a type name names a type the script defines, alone or in
    # arrays and in generics of 4.8's types.
    param($Context, $TypeName)
    switch ($TypeName.GetType().Name) {
        'ArrayTypeName' { return Test-ScriptTypeName $Context $TypeName.ElementType }
        'GenericTypeName' {
            if ($null -eq (Find-ReferenceTypeByName $Context.Reference $TypeName.TypeName.Name $TypeName.GenericArguments.Count)) { return $false }
            $own = $false
            foreach ($argument in $TypeName.GenericArguments) {
                if (Test-ScriptTypeName $Context $argument) { $own = $true }
                elseif ($null -eq (Resolve-ReferenceType $Context.Reference $argument)) { return $false }
            }
            return $own
        }
        default { return $Context.ScriptTypes -contains $TypeName.Name }
    }
}

function Test-CommandType {
    # New-Object's type name and Add-Type's assembly names.
    param([string] $Path, $Context, [System.Management.Automation.Language.CommandAst] $Command, [hashtable] $Tally)
    $typeName = Get-NewObjectTypeName $Command
    if ($null -ne $typeName) {
        $Tally.Types++
        if ($null -eq (Get-ReferenceTypeByFullName $Context.Reference $typeName)) {
            New-Finding $Path $Command.Extent 'type' "New-Object $typeName`: not a type of .NET Framework 4.8 or of the Windows PowerShell 5.1 API"
        }
    }
    if ($Command.GetCommandName() -ne 'Add-Type') { return }
    $binding = [System.Management.Automation.Language.StaticParameterBinder]::BindCommand($Command, $true)
    if (-not $binding.BoundParameters.ContainsKey('AssemblyName')) { return }
    $value = $binding.BoundParameters['AssemblyName'].Value
    $names = @($value.FindAll({ $args[0] -is [System.Management.Automation.Language.StringConstantExpressionAst] }, $true) | ForEach-Object Value)
    foreach ($name in $names) {
        $Tally.Types++
        if (-not $Context.Reference.Assemblies.ContainsKey($name)) {
            New-Finding $Path $Command.Extent 'type' "Add-Type -AssemblyName $name`: no such assembly in .NET Framework 4.8"
        }
    }
}

function Test-Member {
    param([string] $Path, $Context, [System.Management.Automation.Language.MemberExpressionAst] $Expression, [hashtable] $Tally)
    $member = Resolve-Member $Context $Expression
    if ($null -eq $member) {
        $Tally.Untyped++
        return
    }
    $Tally.Typed++
    if ($member.Members.Count -gt 0) { return }
    if (-not $member.Static -and $member.Name -in $script:IntrinsicMembers) { return }
    $receiver = $member.Receiver
    if (-not $member.Static -and -not $member.Invoked -and (Test-Dictionary $Context $receiver)) { return }   # a key
    if (-not $member.Static -and $receiver.IsArray) {
        # PowerShell takes the member from each element
        $element = $receiver.GetElementType()
        $found = if ($member.Invoked) { Find-ReferenceMethod $element $member.Name $false $member.Count } else { Find-ReferenceProperty $element $member.Name $false }
        if (@($found).Count -gt 0 -or -not (Test-ExactType $element) -or $element.FullName -eq 'System.Object') { return }
    }
    $what = Format-MemberUse $member
    if ($member.Exact) {
        return New-Finding $Path $Expression.Extent 'member' "$what`: .NET Framework 4.8 has no such member$(Format-OtherArity $member)"
    }
    # The value may be of a derived type that has it; but if the declared
    # type has it in PowerShell 7's .NET and not in 4.8, it was added since.
    if (Test-CurrentMember $member) {
        return New-Finding $Path $Expression.Extent 'member' "$what`: in PowerShell 7's .NET, not in .NET Framework 4.8$(Format-OtherArity $member)"
    }
    $Tally.Typed--
    $Tally.Untyped++
}

function Test-Dictionary {
    param($Context, [type] $Type)
    $dictionary = $Context.Reference.Types['System.Collections.IDictionary']
    $dictionary.IsAssignableFrom($Type)
}

function Format-MemberUse {
    param($Member)
    $type = Format-TypeName $Member.Receiver
    $separator = if ($Member.Static) { '::' } else { '.' }
    $call = if ($Member.Invoked) { "($($Member.Count) argument$(if ($Member.Count -ne 1) { 's' }))" } else { '' }
    "[$type]$separator$($Member.Name)$call"
}

function Format-OtherArity {
    # The overloads of that name that 4.8 does have.
    param($Member)
    if (-not $Member.Invoked) { return '' }
    $others = @(if ($Member.Name -eq 'new' -and $Member.Static) { $Member.Receiver.GetConstructors() }
        else { Find-ReferenceMethod $Member.Receiver $Member.Name $Member.Static })
    if ($others.Count -eq 0) { return '' }
    '; 4.8 has: ' + (@($others | ForEach-Object { $_.ToString() } | Sort-Object -Unique) -join '; ')
}

function Test-CurrentMember {
    # Whether the same type in the running PowerShell has that member.
    param($Member)
    $current = (Format-TypeName $Member.Receiver) -as [type]
    if ($null -eq $current) { return $false }
    $found = if ($Member.Invoked) { Find-ReferenceMethod $current $Member.Name $false $Member.Count }
    else { Find-ReferenceProperty $current $Member.Name $false }
    @($found).Count -gt 0
}
