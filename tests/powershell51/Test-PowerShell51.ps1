<#
.SYNOPSIS
Checks that a PowerShell script stays within Windows PowerShell 5.1 and .NET Framework 4.8.

.DESCRIPTION
Parses the script with PowerShell's own parser and reports, one line per
finding (FILE:LINE:COLUMN: RULE: text), the language 5.1 lacks, the .NET types
and members that .NET Framework 4.8 or the 5.1 automation API lack, and the
commands, parameters and values 5.1 lacks. With -TraceLog it also checks the
methods and constructors that one real run called, from that run's trace.
Exit code: 0 nothing found, 1 findings, 2 the check could not run.

.PARAMETER Path
The script to check.

.PARAMETER TraceLog
Output of one run of the script under Set-PSDebug -Trace 1 and
Trace-Command -Name MethodInvocation -PSHost (see README.md beside this file).

.PARAMETER PackageRoot
Where scripts/setup.sh restored the NuGet packages.
#>
param(
    [Parameter(Mandatory)] [string] $Path,
    [string] $TraceLog = '',
    [string] $PackageRoot = '/opt/standort/nuget'
)
Set-StrictMode -Version 3.0
$ErrorActionPreference = 'Stop'
. (Join-Path $PSScriptRoot 'lib/Check.ps1')

Assert-ReferencePackage $PackageRoot
$started = [System.Diagnostics.Stopwatch]::StartNew()
$reference = Open-ReferenceAssembly $PackageRoot
$result = Invoke-PowerShell51Check -Path $Path -Reference $reference -TraceLog $TraceLog
foreach ($finding in $result.Findings) { Write-Output (Format-Finding $finding) }
Write-Output ('{0}: {1} findings; {2} type names, {3} member uses on typed values checked, {4} on untyped values not checked{5} ({6:0.0} s)' -f
    $Path, $result.Findings.Count, $result.Tally.Types, $result.Tally.Typed, $result.Tally.Untyped,
    $(if ($TraceLog) { ", $($result.Tally.Traced) traced calls checked, $($result.Tally.TraceUnplaced) not placed" } else { '' }), $started.Elapsed.TotalSeconds)
exit $(if ($result.Findings.Count -gt 0) { 1 } else { 0 })
