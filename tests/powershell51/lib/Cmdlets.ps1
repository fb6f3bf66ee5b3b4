# Commands, parameters and parameter values that PowerShell 7 has and
# Windows PowerShell 5.1 lacks (the table is Cmdlets51.psd1). Parameters are
# bound the way PowerShell 7 binds them (abbreviations, positions, aliases of
# the command), so the table names each parameter by its full name.

function Import-CmdletTable {
    Import-PowerShellDataFile -LiteralPath (Join-Path $PSScriptRoot 'Cmdlets51.psd1')
}

function Find-CmdletFinding {
    param([string] $Path, [System.Management.Automation.Language.ScriptBlockAst] $Ast, [hashtable] $Table)
    $ownFunctions = @($Ast.FindAll({ $args[0] -is [System.Management.Automation.Language.FunctionDefinitionAst] }, $true) | ForEach-Object Name)
    foreach ($command in $Ast.FindAll({ $args[0] -is [System.Management.Automation.Language.CommandAst] }, $true)) {
        $written = $command.GetCommandName()
        if ($null -eq $written -or $written -in $ownFunctions) { continue }
        $name = Resolve-CommandName $written
        foreach ($entry in $Table.Commands) {
            if ($entry.Name -eq $name) {
                New-Finding $Path $command.Extent 'cmdlet' "$name (PowerShell $($entry.Since)) is not a 5.1 command; see $($entry.Url)"
            }
        }
        $bound = Get-BoundParameter $command $name
        foreach ($entry in $Table.Parameters) {
            if ($entry.Command -notin $name, '*' -or -not $bound.ContainsKey($entry.Parameter)) { continue }
            New-Finding $Path $command.Extent 'cmdlet' "$name -$($entry.Parameter) (PowerShell $($entry.Since)) is not in 5.1; see $($entry.Url)"
        }
        foreach ($entry in $Table.Values) {
            if ($name -notin $entry.Commands -or -not $bound.ContainsKey($entry.Parameter)) { continue }
            $value = $bound[$entry.Parameter].Value
            if ($value -is [System.Management.Automation.Language.StringConstantExpressionAst] -and $value.Value -in $entry.Values) {
                New-Finding $Path $command.Extent 'cmdlet' "$name -$($entry.Parameter) $($value.Value) (PowerShell $($entry.Since)) is not in 5.1; see $($entry.Url)"
            }
        }
        $splatted = @($command.CommandElements | Where-Object { $_ -is [System.Management.Automation.Language.VariableExpressionAst] -and $_.Splatted }).Count -gt 0
        foreach ($entry in $Table.Required) {
            if ($entry.Command -ne $name -or $splatted -or $bound.ContainsKey($entry.Parameter)) { continue }
            New-Finding $Path $command.Extent 'cmdlet' "$name without -$($entry.Parameter): 5.1 requires it (optional since PowerShell $($entry.Since)); see $($entry.Url)"
        }
    }
}

function Resolve-CommandName {
    # An alias (%, foreach, ...) as the command it stands for.
    param([string] $Name)
    $found = Get-Command -Name $Name -CommandType Alias -ErrorAction Ignore
    if ($null -ne $found -and $null -ne $found.ResolvedCommand) { return $found.ResolvedCommand.Name }
    $Name
}

function Get-BoundParameter {
    # The parameters a command binds, by full name. A command written as an
    # alias is bound as the command itself.
    param([System.Management.Automation.Language.CommandAst] $Command, [string] $Name)
    $ast = $Command
    if ($Command.GetCommandName() -ne $Name) {
        $rest = $Command.Extent.Text.Substring($Command.CommandElements[0].Extent.EndOffset - $Command.Extent.StartOffset)
        $ast = [System.Management.Automation.Language.Parser]::ParseInput("$Name$rest", [ref]$null, [ref]$null).
            Find({ $args[0] -is [System.Management.Automation.Language.CommandAst] }, $true)
    }
    $bound = @{}
    $binding = [System.Management.Automation.Language.StaticParameterBinder]::BindCommand($ast, $true)
    foreach ($parameter in $binding.BoundParameters.GetEnumerator()) { $bound[$parameter.Key] = $parameter.Value }
    $bound
}
