# What PowerShell 7 has and Windows PowerShell 5.1 lacks, command by
# command. Url: the command's page; its ?view=powershell-5.1 shows what 5.1
# has, its ?view=powershell-7.6 when the rest came. Parameters by full name.
@{
    Commands   = @(
        @{ Name = 'Test-Json'; Since = '6.1'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/test-json' }
        @{ Name = 'Get-Error'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/get-error' }
        @{ Name = 'Join-String'; Since = '6.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/join-string' }
        @{ Name = 'ConvertFrom-Markdown'; Since = '6.1'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertfrom-markdown' }
        @{ Name = 'Get-Uptime'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/get-uptime' }
        @{ Name = 'Remove-Alias'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/remove-alias' }
        @{ Name = 'Get-SecureRandom'; Since = '7.4'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/get-securerandom' }
        @{ Name = 'ConvertTo-CliXml'; Since = '7.5'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-clixml' }
        @{ Name = 'ConvertFrom-CliXml'; Since = '7.5'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertfrom-clixml' }
        @{ Name = 'Start-ThreadJob'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/threadjob/start-threadjob' }
    )
    Parameters = @(
        # a common parameter: every command takes it in 7.4
        @{ Command = '*'; Parameter = 'ProgressAction'; Since = '7.4'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/about/about_commonparameters' }
        @{ Command = 'ForEach-Object'; Parameter = 'Parallel'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/foreach-object' }
        @{ Command = 'ForEach-Object'; Parameter = 'ThrottleLimit'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/foreach-object' }
        @{ Command = 'ForEach-Object'; Parameter = 'TimeoutSeconds'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/foreach-object' }
        @{ Command = 'ForEach-Object'; Parameter = 'AsJob'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/foreach-object' }
        @{ Command = 'ForEach-Object'; Parameter = 'UseNewRunspace'; Since = '7.1'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/foreach-object' }
        @{ Command = 'Get-Content'; Parameter = 'AsByteStream'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/get-content' }
        @{ Command = 'Set-Content'; Parameter = 'AsByteStream'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/set-content' }
        @{ Command = 'Add-Content'; Parameter = 'AsByteStream'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/add-content' }
        @{ Command = 'Join-Path'; Parameter = 'AdditionalChildPath'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/join-path' }
        @{ Command = 'Split-Path'; Parameter = 'LeafBase'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/split-path' }
        @{ Command = 'Split-Path'; Parameter = 'Extension'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/split-path' }
        @{ Command = 'ConvertFrom-Json'; Parameter = 'AsHashtable'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertfrom-json' }
        @{ Command = 'ConvertFrom-Json'; Parameter = 'Depth'; Since = '6.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertfrom-json' }
        @{ Command = 'ConvertFrom-Json'; Parameter = 'NoEnumerate'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertfrom-json' }
        @{ Command = 'ConvertFrom-Json'; Parameter = 'DateKind'; Since = '7.5'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertfrom-json' }
        @{ Command = 'ConvertTo-Json'; Parameter = 'AsArray'; Since = '6.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-json' }
        @{ Command = 'ConvertTo-Json'; Parameter = 'EnumsAsStrings'; Since = '6.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-json' }
        @{ Command = 'ConvertTo-Json'; Parameter = 'EscapeHandling'; Since = '6.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-json' }
        @{ Command = 'Get-Date'; Parameter = 'AsUTC'; Since = '7.1'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/get-date' }
        @{ Command = 'Get-Date'; Parameter = 'UnixTimeSeconds'; Since = '7.1'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/get-date' }
        @{ Command = 'Export-Csv'; Parameter = 'UseQuotes'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/export-csv' }
        @{ Command = 'Export-Csv'; Parameter = 'QuoteFields'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/export-csv' }
        @{ Command = 'Export-Csv'; Parameter = 'IncludeTypeInformation'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/export-csv' }
        @{ Command = 'Export-Csv'; Parameter = 'NoHeader'; Since = '7.4'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/export-csv' }
        @{ Command = 'ConvertTo-Csv'; Parameter = 'UseQuotes'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-csv' }
        @{ Command = 'ConvertTo-Csv'; Parameter = 'QuoteFields'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-csv' }
        @{ Command = 'ConvertTo-Csv'; Parameter = 'IncludeTypeInformation'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-csv' }
        @{ Command = 'ConvertTo-Csv'; Parameter = 'NoHeader'; Since = '7.4'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/convertto-csv' }
        @{ Command = 'Select-String'; Parameter = 'Raw'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/select-string' }
        @{ Command = 'Select-String'; Parameter = 'NoEmphasis'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/select-string' }
        @{ Command = 'Select-String'; Parameter = 'Culture'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/select-string' }
        @{ Command = 'Sort-Object'; Parameter = 'Top'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/sort-object' }
        @{ Command = 'Sort-Object'; Parameter = 'Bottom'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/sort-object' }
        @{ Command = 'Sort-Object'; Parameter = 'Stable'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/sort-object' }
        @{ Command = 'Start-Sleep'; Parameter = 'Duration'; Since = '7.3'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/start-sleep' }
        @{ Command = 'Tee-Object'; Parameter = 'Encoding'; Since = '7.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/tee-object' }
        @{ Command = 'Import-PowerShellDataFile'; Parameter = 'SkipLimitCheck'; Since = '7.2'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/import-powershelldatafile' }
        @{ Command = 'Invoke-WebRequest'; Parameter = 'SkipCertificateCheck'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/invoke-webrequest' }
        @{ Command = 'Invoke-RestMethod'; Parameter = 'SkipCertificateCheck'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/invoke-restmethod' }
        @{ Command = 'Test-Connection'; Parameter = 'TargetName'; Since = '6.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.management/test-connection' }
    )
    # Values 5.1's -Encoding refuses (it takes ascii, bigendianunicode, default,
    # oem, string, unicode, unknown, utf7, utf8, utf32; its utf8 writes a mark).
    Values     = @(
        @{
            Commands = @('Out-File', 'Set-Content', 'Add-Content', 'Get-Content', 'Export-Csv', 'Import-Csv', 'Export-Clixml', 'Select-String')
            Parameter = 'Encoding'; Values = @('utf8NoBOM', 'utf8BOM', 'ansi'); Since = '6.0 (ansi 7.4)'
            Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.core/about/about_character_encoding'
        }
    )
    Required   = @(
        @{ Command = 'Write-Progress'; Parameter = 'Activity'; Since = '7.0'; Url = 'https://learn.microsoft.com/powershell/module/microsoft.powershell.utility/write-progress' }
    )
}
