<#
.SYNOPSIS
Shows that the 5.1 check finds what it is for: the untouched template passes;
a copy with one 7-only construct planted fails, naming that line.

.DESCRIPTION
Each case plants one line right after the template's param block, in a copy
in a temporary folder, and expects findings on that line only, one of them
matching the case's pattern. The trace cases run a small script of their
own under the trace command README.md gives, and check that trace.
Ends with "N passed, N failed"; exit code 1 if any failed.
#>
param(
    [Parameter(Mandatory)] [string] $Template,
    # the PowerShell that runs the trace cases (this one runs through the
    # dotnet host, whose path is not PowerShell's)
    [Parameter(Mandatory)] [string] $Pwsh,
    [string] $PackageRoot = '/opt/standort/nuget'
)
Set-StrictMode -Version 3.0
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'lib/Check.ps1')

Assert-ReferencePackage $PackageRoot
$reference = Open-ReferenceAssembly $PackageRoot

$planted = @(
    @{ Name = 'ternary'; Line = '$planted = $true ? 1 : 2'; Expect = 'ternary operator' }
    @{ Name = 'null-coalescing'; Line = '$planted = $Server ?? ''x'''; Expect = 'null-coalescing operator \?\?' }
    @{ Name = 'null-coalescing assignment'; Line = '$Server ??= ''x'''; Expect = 'null-coalescing assignment' }
    @{ Name = 'null-conditional member'; Line = '$planted = ${Server}?.Length'; Expect = 'null-conditional member access' }
    @{ Name = 'null-conditional index'; Line = '$planted = ${Server}?[0]'; Expect = 'null-conditional index' }
    @{ Name = 'pipeline chain'; Line = 'Get-Date && Get-Date'; Expect = 'pipeline chain &&' }
    @{ Name = 'escape `e'; Line = '$planted = "`e[0m"'; Expect = 'escape sequence `e' }
    @{ Name = 'numeric suffix'; Line = '$planted = 10u'; Expect = "numeric type suffix 'u'" }
    @{ Name = 'automatic variable'; Line = 'if ($IsWindows) { }'; Expect = 'automatic variable \$IsWindows' }
    @{ Name = 'static method 4.8 lacks'; Line = '$planted = [System.IO.Path]::GetRelativePath(''a'', ''b'')'; Expect = '\[System.IO.Path\]::GetRelativePath\(2 arguments\)' }
    @{ Name = 'static property 4.8 lacks'; Line = '$planted = [System.Text.Encoding]::Latin1'; Expect = '\[System.Text.Encoding\]::Latin1' }
    @{ Name = 'method 4.8 lacks on a ::new value'; Line = '$planted = [System.Text.StringBuilder]::new(); [void]$planted.AppendJoin('','', ''a'')'; Expect = 'StringBuilder\]\.AppendJoin' }
    @{ Name = 'method 4.8 lacks on a string'; Line = '$planted = $Server.ReplaceLineEndings()'; Expect = '\[System.String\]\.ReplaceLineEndings\(0 arguments\)' }
    @{ Name = 'accelerator 5.1 lacks'; Line = '$planted = [ulong]1'; Expect = '\[ulong\] is not a type' }
    @{ Name = 'type 4.8 lacks'; Line = '$planted = [System.Text.Json.JsonSerializer]'; Expect = 'System.Text.Json.JsonSerializer\] is not a type' }
    @{ Name = 'generic of a type nobody defines'; Line = '$planted = [System.Collections.Generic.List[NoSuchRecord]]::new()'; Expect = 'List\[NoSuchRecord\]\] is not a type' }
    @{ Name = 'cmdlet parameter 5.1 lacks'; Line = '$planted = Get-Date -AsUTC'; Expect = 'Get-Date -AsUTC .*get-date' }
    @{ Name = 'abbreviated parameter'; Line = '$planted = Get-Date -AsU'; Expect = 'Get-Date -AsUTC' }
    @{ Name = 'Write-Progress without -Activity'; Line = 'Write-Progress -Completed'; Expect = 'Write-Progress without -Activity' }
    @{ Name = 'ForEach-Object -Parallel'; Line = '1 | % -Parallel { $_ }'; Expect = 'ForEach-Object -Parallel' }
    @{ Name = 'encoding 5.1 lacks'; Line = '''x'' | Out-File -LiteralPath x -Encoding utf8NoBOM'; Expect = 'Out-File -Encoding utf8NoBOM' }
    @{ Name = 'command 5.1 lacks'; Line = '$planted = ''{}'' | Test-Json'; Expect = 'Test-Json \(PowerShell 6.1\)' }
)

# Trace cases: a script, run under the trace command; the lines expected to
# be reported (and no others).
$traced = @(
    @{
        Name   = 'overloads 4.8 lacks, from a run'
        Script = @(
            '$text = ''a,b'''
            '$null = $text.Contains([char]''b'')'
            '$null = $text.Split('','')'
            '$null = [string]::Join('','', @(''a'', ''b''))'
            '$builder = [System.Text.StringBuilder]::new(''a'')'
            '[void]$builder.Append(''x'').Append(3)'
            '$set = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::Ordinal)'
            '[void]$set.Add(''q'')'
            '$entry = @{ Value = ''a,'' }'
            '$null = $entry.Value.Contains([char]'','')'
        )
        Expect = @(2, 3, 10)
    }
)

$work = Join-Path ([System.IO.Path]::GetTempPath()) "powershell51-$PID"
$null = New-Item -ItemType Directory -Path $work -Force
$passed = 0
$failed = 0
function Write-Result {
    param([string] $Name, [string] $Failure, $Findings)
    if ($Failure) {
        $script:failed++
        Write-Output "FAILED $Name`: $Failure"
        foreach ($finding in $Findings) { Write-Output "    $(Format-Finding $finding)" }
    }
    else {
        $script:passed++
        Write-Output "ok     $Name"
    }
}

try {
    $text = [System.IO.File]::ReadAllText($Template)
    $result = Invoke-PowerShell51Check -Path $Template -Reference $reference
    Write-Result 'untouched template passes' $(if ($result.Findings.Count -gt 0) { 'findings in the template itself' }) $result.Findings

    $templateAst = [System.Management.Automation.Language.Parser]::ParseInput($text, [ref]$null, [ref]$null)
    $at = $templateAst.ParamBlock.Extent.EndOffset
    $plantedLine = $templateAst.ParamBlock.Extent.EndLineNumber + 1
    foreach ($case in $planted) {
        $copy = Join-Path $work 'planted.ps1'
        [System.IO.File]::WriteAllText($copy, $text.Substring(0, $at) + "`r`n" + $case.Line + $text.Substring($at))
        $result = Invoke-PowerShell51Check -Path $copy -Reference $reference
        $elsewhere = @($result.Findings | Where-Object Line -ne $plantedLine)
        $named = @($result.Findings | Where-Object { $_.Line -eq $plantedLine -and $_.Message -match $case.Expect })
        $failure = if ($named.Count -eq 0) { "no finding on line $plantedLine matching '$($case.Expect)'" }
        elseif ($elsewhere.Count -gt 0) { 'findings on other lines' }
        Write-Result "planted: $($case.Name)" $failure $result.Findings
    }

    foreach ($case in $traced) {
        $script = Join-Path $work 'traced.ps1'
        $log = Join-Path $work 'trace.log'
        [System.IO.File]::WriteAllLines($script, [string[]]$case.Script)
        $command = '$PSStyle.OutputRendering = ''PlainText''; Set-PSDebug -Trace 1; ' +
            'Trace-Command -Name MethodInvocation -PSHost -Expression { & $env:POWERSHELL51_SKRIPT }; Set-PSDebug -Off'
        $env:POWERSHELL51_SKRIPT = $script
        & $Pwsh -NoProfile -NonInteractive -Command $command *> $log
        $result = Invoke-PowerShell51Check -Path $script -Reference $reference -TraceLog $log
        $lines = @($result.Findings | ForEach-Object Line | Sort-Object -Unique)
        $failure = if (($lines -join ',') -ne ($case.Expect -join ',')) { "reported lines $($lines -join ',') instead of $($case.Expect -join ',')" }
        elseif ($result.Tally.Traced -lt 8) { "only $($result.Tally.Traced) traced calls checked" }
        Write-Result "traced: $($case.Name)" $failure $result.Findings
    }
}
finally {
    Remove-Item -LiteralPath $work -Recurse -Force
}
Write-Output "$passed passed, $failed failed"
exit $(if ($failed -gt 0) { 1 } else { 0 })
