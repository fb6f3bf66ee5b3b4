# The whole check on one script; the parts are the files beside this one.
foreach ($part in 'ReferenceAssemblies', 'Syntax', 'StaticTypes', 'Members', 'Cmdlets', 'Trace') {
    . (Join-Path $PSScriptRoot "$part.ps1")
}

function Invoke-PowerShell51Check {
    # { Findings; Tally } for one script (and, given, the trace of a run of it).
    param([string] $Path, $Reference, [string] $TraceLog = '')
    $tokens = $null
    $errors = $null
    $fullPath = (Resolve-Path -LiteralPath $Path).ProviderPath
    $ast = [System.Management.Automation.Language.Parser]::ParseFile($fullPath, [ref]$tokens, [ref]$errors)
    $findings = [System.Collections.Generic.List[object]]::new()
    foreach ($parseError in $errors) { $findings.Add((New-Finding $Path $parseError.Extent 'parse' $parseError.Message)) }
    $tally = @{ Types = 0; Typed = 0; Untyped = 0; Traced = 0; TraceUnplaced = 0 }
    $context = New-TypeContext $Reference $ast
    foreach ($finding in @(Find-SyntaxFinding $Path $ast $tokens) + @(Find-MemberFinding $Path $context $tally) +
        @(Find-CmdletFinding $Path $ast (Import-CmdletTable))) {
        if ($null -ne $finding) { $findings.Add($finding) }
    }
    if ($TraceLog) {
        foreach ($finding in Find-TraceFinding $Path $context $TraceLog $tally) { $findings.Add($finding) }
    }
    $sorted = @($findings | Sort-Object Line, Column, Rule, Message -Unique)
    [pscustomobject]@{ Findings = $sorted; Tally = $tally }
}

function Format-Finding {
    param($Finding)
    '{0}:{1}:{2}: {3}: {4}' -f $Finding.File, $Finding.Line, $Finding.Column, $Finding.Rule, $Finding.Message
}
