<#
.SYNOPSIS
Setzt die Attribute der Benutzer aus der Benutzerliste im Active Directory,
nur was abweicht.

.DESCRIPTION
Liest die sieben Attribute aller Benutzer der Liste, schreibt je Benutzer nur
die abweichenden Werte und meldet jede Änderung und jeden Fehler mit der
Zeile der Liste. Vor jeder Änderung werden die bisherigen Werte neben dem
Skript gespeichert (SKRIPT-vorher-JJJJMMTT-hhmmss.csv); diese Liste, mit
velmora-cli --powershell umgewandelt, stellt sie wieder her.
Exit-Code: 0 alle Benutzer in Ordnung, 1 mindestens ein Benutzer mit
Fehlern, 2 der Lauf konnte nicht beginnen (nichts geändert), 3 der Lauf
brach ab, weil die Verbindung zum Verzeichnis verloren ging (die übrigen
Benutzer nicht versucht).

.PARAMETER Server
Domänencontroller, z. B. dc01.firma.de oder dc01.firma.de:389. Ohne: ein
Domänencontroller der Domäne dieses Rechners (nur unter Windows).

.PARAMETER Credential
Konto für die Anmeldung. Ohne: das angemeldete Konto. Außerhalb von
Windows meldet sich das Skript nur mit dem Kerberos-Ticket an, das kinit
holt, und nimmt kein -Credential.

.PARAMETER TimeoutSec
Wie lange das Skript höchstens auf eine Antwort des Servers wartet, für
die Anmeldung und jede Anfrage, in Sekunden (Standard 120). Bleibt sie
aus, gilt die Verbindung als verloren.

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File velmora.ps1 -WhatIf

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File velmora.ps1 -Confirm
#>
[CmdletBinding(SupportsShouldProcess, PositionalBinding = $false)]
param(
    [string] $Server = '',

    [System.Management.Automation.PSCredential]
    [System.Management.Automation.Credential()]
    $Credential = [System.Management.Automation.PSCredential]::Empty,

    [ValidateRange(1, 86400)]
    [int] $TimeoutSec = 120
)

Set-StrictMode -Version 3.0
$ErrorActionPreference = 'Stop'

# The seven attributes in the order of a data line, and what the directory
# takes of each, in UTF-16 code units.
$Attribute = @('sn', 'givenName', 'title', 'department', 'telephoneNumber', 'mobile', 'facsimileTelephoneNumber')
$Hoechstlaenge = @{ title = 128 }
$StandardHoechstlaenge = 64

# What the LDAP client's codes for no answer mean.
$NichtErreichbar = @{
    81 = 'Server nicht erreichbar oder Verbindung verloren'
    85 = 'Zeitüberschreitung'
    91 = 'keine Verbindung zum Server'
}

# The header of the list of previous values: a user list as the converter reads it.
$VorherKopf = 'Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN'

# Names a search: against Samba 50 cost the least. A search's cost grows
# faster than its names (each entry is matched against the whole filter):
# 100 took a fifth to four fifths longer, 200 twice as long; 10 or 25 cost
# more again in searches.
$Stapelgroesse = 50

function Split-ServerName {
    # "host", "host:port", "[v6]:port" or a bare IPv6 address; anything
    # else is refused before any connection.
    param([string] $Name)
    $hostName = $null
    $port = 389
    $address = $null
    if ($Name -match '^\[(?<h>[^\]]+)\](:(?<p>\d{1,5}))?$') {
        $hostName = $Matches.h
        if ($Matches.ContainsKey('p')) { $port = [int]$Matches.p }
        if (-not ([System.Net.IPAddress]::TryParse($hostName, [ref]$address) -and
                $address.AddressFamily -eq [System.Net.Sockets.AddressFamily]::InterNetworkV6)) { $hostName = $null }
    }
    elseif ($Name -match '^(?<h>[A-Za-z0-9._-]+)(:(?<p>\d{1,5}))?$') {
        $hostName = $Matches.h
        if ($Matches.ContainsKey('p')) { $port = [int]$Matches.p }
    }
    elseif ([System.Net.IPAddress]::TryParse($Name, [ref]$address) -and
        $address.AddressFamily -eq [System.Net.Sockets.AddressFamily]::InterNetworkV6) {
        $hostName = $Name
    }
    if ($null -eq $hostName -or $port -lt 1 -or $port -gt 65535) {
        throw "Ungültiger Servername: $Name (erlaubt: NAME, NAME:PORT, [IPv6-ADRESSE]:PORT)"
    }
    [pscustomobject]@{ Host = $hostName; Port = $port }
}

function Test-Windows {
    [Environment]::OSVersion.Platform -eq [PlatformID]::Win32NT
}

function Get-BindRefusal {
    # What keeps the run from binding, found before any connection: a
    # server name that is none, and outside Windows, where the LDAP client
    # binds by Kerberos from the ticket cache only and has no locator that
    # finds a domain controller, a password or no server.
    param([string] $Server, [System.Management.Automation.PSCredential] $Credential)
    if ($Server -ne '') {
        try { [void](Split-ServerName $Server) } catch { return $_.Exception.Message }
    }
    if (Test-Windows) { return $null }
    if ($Credential -ne [System.Management.Automation.PSCredential]::Empty) {
        return 'Außerhalb von Windows meldet sich das Skript nur mit einem Kerberos-Ticket an, nicht mit -Credential: ' +
            'erst ein Ticket holen (kinit KONTO@DOMÄNE), dann das Skript ohne -Credential starten.'
    }
    if ($Server -eq '') {
        return 'Außerhalb von Windows findet das Skript keinen Domänencontroller von selbst: ' +
            '-Server angeben, z. B. -Server dc01.firma.de.'
    }
    $null
}

function New-LdapCall {
    # The two calls the run makes on its connection, as delegates that run
    # on a pool thread without PowerShell, so that the run can stop waiting
    # for them: the LDAP client's own time-out bounds neither a bind nor a
    # request to a server that accepted the connection and stopped
    # answering, outside Windows.
    $expression = [System.Linq.Expressions.Expression]
    $connectionType = [System.DirectoryServices.Protocols.LdapConnection]
    $requestType = [System.DirectoryServices.Protocols.DirectoryRequest]
    $state = $expression::Parameter([object], 'state')
    $bind = $expression::Call($expression::Convert($state, $connectionType), $connectionType.GetMethod('Bind', [Type[]]@()))
    # The state of a request is the pair (connection, request).
    $pair = $expression::Convert($state, [object[]])
    $send = $expression::Call(
        $expression::Convert($expression::ArrayIndex($pair, $expression::Constant(0)), $connectionType),
        $connectionType.GetMethod('SendRequest', [Type[]]@($requestType)),
        $expression::Convert($expression::ArrayIndex($pair, $expression::Constant(1)), $requestType))
    [pscustomobject]@{
        Bind = $expression::Lambda([Action[object]], $bind, $state).Compile()
        Send = $expression::Lambda([Func[object, System.DirectoryServices.Protocols.DirectoryResponse]], $send, $state).Compile()
        Sends = [System.Threading.Tasks.Task[System.DirectoryServices.Protocols.DirectoryResponse]]::Factory
    }
}

function Wait-LdapCall {
    # The call's end, or a TimeoutException once $TimeoutSec have passed:
    # the call is then left to itself, and the run does not use its
    # connection again.
    param([System.Threading.Tasks.Task] $Task)
    if (-not $Task.Wait([TimeSpan]::FromSeconds([double]$TimeoutSec))) {
        throw [System.TimeoutException]::new("keine Antwort des Servers binnen $TimeoutSec s")
    }
}

function Send-Request {
    # One request, its response; the server's refusal as a
    # DirectoryOperationException, a lost connection as an LdapException or
    # a TimeoutException.
    param($Connection, [System.DirectoryServices.Protocols.DirectoryRequest] $Request)
    $task = $LdapCall.Sends.StartNew($LdapCall.Send, [object[]]@($Connection, $Request))
    Wait-LdapCall $task
    $task.Result
}

function Connect-Directory {
    # Negotiate, which takes Kerberos: on Windows from the logged-on account
    # or -Credential, signed and sealed; elsewhere from the Kerberos ticket
    # cache (kinit), where SASL GSSAPI seals by itself and the client takes
    # no signing or sealing options.
    param([string] $Server, [System.Management.Automation.PSCredential] $Credential)
    $onWindows = Test-Windows
    if ($Server -eq '') {
        # No name: the locator finds a domain controller of this machine's domain.
        $identifier = [System.DirectoryServices.Protocols.LdapDirectoryIdentifier]::new([string]$null)
    }
    else {
        $address = Split-ServerName $Server
        $hostName = $address.Host
        if ($hostName.Contains(':') -and -not $onWindows) {
            # The LDAP client outside Windows takes the address as a URL's host.
            $hostName = "[$hostName]"
        }
        $identifier = [System.DirectoryServices.Protocols.LdapDirectoryIdentifier]::new($hostName, $address.Port)
    }
    $connection = [System.DirectoryServices.Protocols.LdapConnection]::new($identifier)
    $connection.Timeout = [TimeSpan]::FromSeconds([double]$TimeoutSec)
    $connection.AutoBind = $false
    $connection.AuthType = [System.DirectoryServices.Protocols.AuthType]::Negotiate
    $options = $connection.SessionOptions
    $options.ProtocolVersion = 3
    # A referral would take the credentials to another server.
    $options.ReferralChasing = [System.DirectoryServices.Protocols.ReferralChasingOptions]::None
    if ($onWindows) {
        $options.Signing = $true
        $options.Sealing = $true
        if ($Credential -ne [System.Management.Automation.PSCredential]::Empty) {
            $connection.Credential = $Credential.GetNetworkCredential()
        }
    }
    Wait-LdapCall ([System.Threading.Tasks.Task]::Factory.StartNew($LdapCall.Bind, $connection))
    $connection
}

function Get-InnerException {
    # The exception itself, out of PowerShell's and a task's wrappings.
    param($ErrorRecord)
    $exception = $ErrorRecord.Exception
    while (($exception -is [System.Management.Automation.RuntimeException] -or $exception -is [System.AggregateException]) -and
        $null -ne $exception.InnerException) {
        $exception = $exception.InnerException
    }
    $exception
}

function Test-ConnectionLost {
    # Whether a failure is no answer at all, as opposed to an answer of the
    # server or a request the client refused: the time-out, or the LDAP
    # client's server down (81), time-out (85) or no connection (91).
    param($ErrorRecord)
    $exception = Get-InnerException $ErrorRecord
    $exception -is [System.TimeoutException] -or
        ($exception -is [System.DirectoryServices.Protocols.LdapException] -and @(81, 85, 91) -contains $exception.ErrorCode)
}

function Format-Message {
    # A server's message on one line.
    param([string] $Text)
    ($Text -replace '[\r\n\t\x00]+', ' ').Trim()
}

function Format-Failure {
    # What went wrong, with the LDAP result's number and name and the server's text.
    param($ErrorRecord)
    $exception = Get-InnerException $ErrorRecord
    if ($exception -is [System.DirectoryServices.Protocols.DirectoryOperationException] -and $null -ne $exception.Response) {
        $code = $exception.Response.ResultCode
        $name = $code.ToString()
        $text = Format-Message $exception.Response.ErrorMessage
        if ($text -eq '') { $text = Format-Message $exception.Message }
        return ('LDAP-Fehler {0} ({1}{2}): {3}' -f [int]$code, $name.Substring(0, 1).ToLowerInvariant(), $name.Substring(1), $text)
    }
    if ($exception -is [System.DirectoryServices.Protocols.LdapException] -and $NichtErreichbar.ContainsKey($exception.ErrorCode)) {
        # The client's own text for these says nothing ("Success").
        return ('LDAP-Fehler {0}: {1}' -f $exception.ErrorCode, $NichtErreichbar[$exception.ErrorCode])
    }
    if ($exception -is [System.DirectoryServices.Protocols.LdapException]) {
        $text = Format-Message $exception.ServerErrorMessage
        if ($text -eq '') { $text = Format-Message $exception.Message }
        return ('LDAP-Fehler {0}: {1}' -f $exception.ErrorCode, $text)
    }
    Format-Message $exception.Message
}

function Find-Entry {
    # One search, not paged: it finds one entry at most per name it is
    # given, never more than a server answers at once, and Samba took twice
    # as long for a paged search of a hundred names.
    param($Connection, [string] $Base, [string] $Filter, [System.DirectoryServices.Protocols.SearchScope] $Scope, [string[]] $Wanted)
    $request = [System.DirectoryServices.Protocols.SearchRequest]::new($Base, $Filter, $Scope, $Wanted)
    (Send-Request $Connection $request).Entries
}

function New-DnFilter {
    # A filter for any of the names, each escaped by RFC 4515.
    param([string[]] $Dn)
    $filter = [System.Text.StringBuilder]::new('(|')
    $special = [char[]]"\*()`0"
    foreach ($name in $Dn) {
        $value = $name
        if ($name.IndexOfAny($special) -ge 0) {
            $value = $name.Replace('\', '\5c').Replace('*', '\2a').Replace('(', '\28').Replace(')', '\29').Replace([string][char]0, '\00')
        }
        [void]$filter.Append('(distinguishedName=').Append($value).Append(')')
    }
    $filter.Append(')').ToString()
}

function ConvertTo-DnKey {
    # One spelling for every spelling of a name: no blanks around = , +,
    # escapes decoded, upper case; what the structure needs escaped as hex.
    param([string[]] $Dn)
    $keys = [System.Collections.Generic.List[string]]::new()
    $blanks = [regex]'\s*([,=+])\s*'
    $escaped = [char[]]'\";<>#'
    foreach ($name in $Dn) {
        if ($name.IndexOfAny($escaped) -lt 0) {
            $keys.Add($blanks.Replace($name, '$1').Trim().ToUpperInvariant())
            continue
        }
        $key = [System.Text.StringBuilder]::new()
        $text = [System.Text.StringBuilder]::new()
        $bytes = [System.Collections.Generic.List[byte]]::new()
        $kept = 0      # the text up to its last escaped character stays, blanks and all
        $inValue = $false
        for ($i = 0; $i -le $name.Length; $i++) {
            $c = if ($i -lt $name.Length) { $name[$i] } else { [char]',' }
            if ($c -eq '\' -and $i + 2 -lt $name.Length -and $name.Substring($i + 1, 2) -match '^[0-9A-Fa-f]{2}$') {
                $bytes.Add([Convert]::ToByte($name.Substring($i + 1, 2), 16))
                $i += 2
                continue
            }
            if ($bytes.Count -gt 0) {
                [void]$text.Append([System.Text.Encoding]::UTF8.GetString($bytes.ToArray()))
                $bytes.Clear()
                $kept = $text.Length
            }
            if ($c -eq '\' -and $i + 1 -lt $name.Length) {
                $i++
                [void]$text.Append($name[$i])
                $kept = $text.Length
            }
            elseif (-not $inValue -and $c -eq '=') {
                [void]$key.Append($text.ToString().Trim().ToUpperInvariant()).Append('=')
                [void]$text.Clear()
                $kept = 0
                $inValue = $true
            }
            elseif ($inValue -and ($c -eq ',' -or $c -eq '+' -or $c -eq ';')) {
                $value = $text.ToString()
                $value = $value.Substring(0, $kept) + $value.Substring($kept).TrimEnd()
                if ($kept -eq 0) { $value = $value.TrimStart() }
                foreach ($special in [char[]]'\,+="<>;#') {
                    $value = $value.Replace([string]$special, '\' + ([int]$special).ToString('X2'))
                }
                [void]$key.Append($value.ToUpperInvariant()).Append($(if ($c -eq '+') { '+' } else { ',' }))
                [void]$text.Clear()
                $kept = 0
                $inValue = $false
            }
            elseif ($text.Length -gt 0 -or $c -ne ' ') {
                [void]$text.Append($c)
            }
        }
        $keys.Add($key.ToString().TrimEnd(','))
    }
    , $keys.ToArray()
}

function Find-ByDn {
    # The entries of the names, some hundred names a search, by the key of
    # their names; the names of a search that failed are left out.
    param($Connection, [string] $Base, [string[]] $Names, [string[]] $Wanted, [string] $Activity)
    $found = @{}
    for ($start = 0; $start -lt $Names.Count; $start += $Stapelgroesse) {
        Write-Progress -Activity $Activity -Status "$start von $($Names.Count)" -PercentComplete ([int](100 * $start / $Names.Count))
        $batch = $Names[$start..([Math]::Min($start + $Stapelgroesse, $Names.Count) - 1)]
        try {
            $entries = @(Find-Entry $Connection $Base (New-DnFilter $batch) Subtree $Wanted)
        }
        catch {
            # A name the server cannot take spoils its whole search; no
            # answer at all ends the run.
            if (Test-ConnectionLost $_) { throw }
            Write-Verbose (Format-Failure $_)
            continue
        }
        if ($entries.Count -eq 0) { continue }
        $keys = ConvertTo-DnKey @(foreach ($entry in $entries) { $entry.DistinguishedName })
        for ($i = 0; $i -lt $entries.Count; $i++) { $found[$keys[$i]] = $entries[$i] }
    }
    Write-Progress -Activity $Activity -Completed
    $found
}

function Read-User {
    # The current values of every listed user. A name the searches did not
    # find is looked up on its own, so that its line gets the server's own
    # answer.
    param($Connection, [string] $Base, $Users)
    $wanted = $Attribute + @('objectGUID')
    $seen = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::Ordinal)
    $names = @(foreach ($user in $Users) { if ($user.Dn -ne '' -and $seen.Add($user.Dn)) { $user.Dn } })
    $found = Find-ByDn $Connection $Base $names $wanted 'Benutzer lesen'
    $byName = @{}
    $keys = ConvertTo-DnKey $names
    for ($n = 0; $n -lt $names.Count; $n++) {
        if ($found.ContainsKey($keys[$n])) {
            $byName[$names[$n]] = $found[$keys[$n]]
            continue
        }
        try {
            $entries = @(Find-Entry $Connection $names[$n] '(objectClass=*)' Base $wanted)
            $byName[$names[$n]] = if ($entries.Count -gt 0) { $entries[0] } else { 'nicht gefunden' }
        }
        catch {
            if (Test-ConnectionLost $_) { throw }
            $byName[$names[$n]] = Format-Failure $_
        }
    }
    $listed = $Attribute
    foreach ($user in $Users) {
        if ($user.Dn -eq '') { continue }
        $result = $byName[$user.Dn]
        if ($result -is [string]) {
            $user.Fehler = $result
            continue
        }
        $user.Eintrag = $result
        $attributes = $result.Attributes
        $user.Guid = [guid]::new($attributes['objectGUID'].GetValues([byte[]])[0])
        $bisher = $user.Bisher
        for ($i = 0; $i -lt $listed.Count; $i++) {
            $values = $attributes[$listed[$i]]
            $bisher[$i] = if ($null -ne $values) { $values.GetValues([string])[0] } else { '' }
        }
    }
}

function Read-Right {
    # Which attributes the account may write, for the users that are to be
    # changed only: the server works out allowedAttributesEffective for
    # each entry, and that costs more than reading everything else.
    param($Connection, [string] $Base, $Users)
    if ($Users.Count -eq 0) { return }
    $names = @(foreach ($user in $Users) { $user.Eintrag.DistinguishedName })
    $found = Find-ByDn $Connection $Base $names @('allowedAttributesEffective') 'Rechte lesen'
    $keys = ConvertTo-DnKey $names
    for ($n = 0; $n -lt $Users.Count; $n++) {
        $user = $Users[$n]
        $user.Schreibbar = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
        if (-not $found.ContainsKey($keys[$n])) {
            $user.Fehler = 'Rechte nicht lesbar'
            continue
        }
        $attributes = $found[$keys[$n]].Attributes
        if ($attributes.Contains('allowedAttributesEffective')) {
            $user.Schreibbar.UnionWith([string[]]$attributes['allowedAttributesEffective'].GetValues([string]))
        }
    }
}

function Set-Change {
    # Marks every user that cannot be changed whatever the directory holds
    # (no name, read failures, one user on several lines, no surname, values
    # longer than the directory takes), and notes what differs of the others.
    param($Users)
    $ordinal = [System.StringComparer]::Ordinal
    $listed = $Attribute
    $limits = @(foreach ($name in $listed) { if ($Hoechstlaenge.ContainsKey($name)) { $Hoechstlaenge[$name] } else { $StandardHoechstlaenge } })
    $byGuid = @{}
    foreach ($user in $Users) {
        if ($null -eq $user.Guid) { continue }
        if (-not $byGuid.ContainsKey($user.Guid)) { $byGuid[$user.Guid] = [System.Collections.Generic.List[int]]::new() }
        $byGuid[$user.Guid].Add($user.Zeile)
    }
    foreach ($user in $Users) {
        if ($user.Dn -eq '') { $user.Fehler = 'kein DN' }
        if ($null -ne $user.Fehler) { continue }
        if ($byGuid[$user.Guid].Count -gt 1) {
            $others = @($byGuid[$user.Guid] | Where-Object { $_ -ne $user.Zeile })
            $user.Fehler = 'derselbe Benutzer wie Zeile ' + ($others -join ', ')
            continue
        }
        $neu = $user.Neu
        if ($neu[0] -eq '') {
            $user.Fehler = 'kein Name'
            continue
        }
        $tooLong = $null
        for ($i = 0; $i -lt $listed.Count; $i++) {
            if ($neu[$i].Length -gt $limits[$i]) {
                if ($null -eq $tooLong) { $tooLong = [System.Collections.Generic.List[string]]::new() }
                $tooLong.Add(('{0} hat {1} Zeichen, das Verzeichnis nimmt höchstens {2}' -f $listed[$i], $neu[$i].Length, $limits[$i]))
            }
        }
        if ($null -ne $tooLong) {
            $user.Fehler = $tooLong -join '; '
            continue
        }
        # Exactly: case and blanks count.
        $bisher = $user.Bisher
        for ($i = 0; $i -lt $listed.Count; $i++) {
            if (-not $ordinal.Equals($bisher[$i], $neu[$i])) {
                if ($null -eq $user.Aenderungen) { $user.Aenderungen = [System.Collections.Generic.List[object]]::new() }
                $user.Aenderungen.Add(@{ Name = $listed[$i]; Alt = $bisher[$i]; Neu = $neu[$i] })
            }
        }
    }
}

function Test-Carriable {
    # Whether the list's field rules read the value back exactly: a field
    # ends at the first quote-semicolon, loses leading blanks and control
    # characters, and a line holds no line break.
    param([string] $Value)
    -not ($Value.IndexOfAny([char[]]"`r`n`0") -ge 0 -or $Value.Contains('";') -or
        ($Value.Length -gt 0 -and [int]$Value[0] -le 32))
}

function ConvertTo-ListRow {
    param([string[]] $Values, [string] $Dn)
    ((@($Values) + @('', $Dn)) | ForEach-Object { '"' + $_ + '"' }) -join ';'
}

function Open-PreviousValues {
    # A new file beside the script, never one that exists; two runs in the
    # same second get -2, -3, ... In a dry run the name is only tried:
    # the file is gone again when it is closed.
    param([string] $Stem, [bool] $DryRun)
    $options = if ($DryRun) { [System.IO.FileOptions]::DeleteOnClose } else { [System.IO.FileOptions]::None }
    for ($n = 1; ; $n++) {
        $path = if ($n -eq 1) { "$Stem.csv" } else { "$Stem-$n.csv" }
        try {
            # Unbuffered: what a failed write left is cut off at once, and
            # closing has nothing left to write.
            $stream = [System.IO.FileStream]::new($path, [System.IO.FileMode]::CreateNew, [System.IO.FileAccess]::Write,
                [System.IO.FileShare]::Read, 1, $options)
        }
        catch [System.IO.IOException] {
            if ($n -lt 1000 -and [System.IO.File]::Exists($path)) { continue }
            throw
        }
        if ($DryRun) {
            $stream.Dispose()
            $stream = $null
        }
        else {
            [byte[]]$head = [System.Text.Encoding]::UTF8.GetPreamble() + $Utf8.GetBytes($VorherKopf + "`r`n")
            $stream.Write($head, 0, $head.Length)
            $stream.Flush($true)
        }
        return [pscustomobject]@{ Path = $path; Stream = $stream; Rows = 0 }
    }
}

function Write-PreviousValues {
    # One row, on the disk before the change is sent; a row the disk did
    # not take whole is cut off again, so that no half row is ever read back.
    param($List, [string] $Row)
    $bytes = $Utf8.GetBytes($Row + "`r`n")
    $start = $List.Stream.Position
    try {
        $List.Stream.Write($bytes, 0, $bytes.Length)
        $List.Stream.Flush($true)
    }
    catch {
        $List.Stream.SetLength($start)
        throw
    }
    $List.Rows++
    $start
}

function Undo-PreviousValues {
    # The row of a user that was not changed after all.
    param($List, [long] $Start)
    $List.Stream.SetLength($Start)
    $List.Stream.Flush($true)
    $List.Rows--
}

function New-ModifyRequest {
    # The old value deleted by its value and the new one added, so that a
    # value someone changed in between makes the server refuse the request.
    param($User, $Changes)
    $request = [System.DirectoryServices.Protocols.ModifyRequest]::new()
    $request.DistinguishedName = $User.Eintrag.DistinguishedName
    foreach ($change in $Changes) {
        foreach ($step in @(@('Delete', $change.Alt), @('Add', $change.Neu))) {
            if ($step[1] -eq '') { continue }
            $modification = [System.DirectoryServices.Protocols.DirectoryAttributeModification]::new()
            $modification.Name = $change.Name
            $modification.Operation = [System.DirectoryServices.Protocols.DirectoryAttributeOperation]$step[0]
            [void]$modification.Add([string]$step[1])
            [void]$request.Modifications.Add($modification)
        }
    }
    $request
}

function Get-WriteRefusal {
    # Why a user whose values differ cannot be changed: an attribute the
    # account may not write, or a previous value the list cannot carry.
    param($User, $Changes)
    $denied = @(foreach ($change in $Changes) { if (-not $User.Schreibbar.Contains($change.Name)) { $change.Name } })
    if ($denied.Count -gt 0) { return 'keine Schreibrechte für ' + ($denied -join ', ') }
    $lost = @(for ($i = 0; $i -lt $Attribute.Count; $i++) { if (-not (Test-Carriable $User.Bisher[$i])) { $Attribute[$i] } })
    if (-not (Test-Carriable $User.Dn)) { $lost += 'DN' }
    if ($lost.Count -gt 0) {
        return 'bisheriger Wert von ' + ($lost -join ', ') + ' lässt sich in der Liste der vorherigen Werte nicht genau speichern'
    }
    $null
}

function Get-ChangeSinceRead {
    # The user's seven attributes read again right before its change, and
    # compared exactly with what the run read: the server's own match
    # ignores case and extra blanks, so the guard of the change itself does
    # not see such an edit. The attributes that differ, or $null.
    param($Connection, $User)
    $entries = @(Find-Entry $Connection $User.Eintrag.DistinguishedName '(objectClass=*)' Base $Attribute)
    if ($entries.Count -eq 0) { return 'nicht mehr gefunden' }
    $ordinal = [System.StringComparer]::Ordinal
    $attributes = $entries[0].Attributes
    $differ = @(for ($i = 0; $i -lt $Attribute.Count; $i++) {
            $values = $attributes[$Attribute[$i]]
            $now = if ($null -ne $values) { $values.GetValues([string])[0] } else { '' }
            if (-not $ordinal.Equals($now, $User.Bisher[$i])) { $Attribute[$i] }
        })
    if ($differ.Count -eq 0) { return $null }
    $differ -join ', '
}

function Invoke-Update {
    # The run: reads every user, then changes one user after the other.
    # Leaves the exit code in $script:Ergebnis.
    param([object[]] $Data, [bool] $DryRun)
    $users = [System.Collections.Generic.List[hashtable]]::new()
    foreach ($row in $Data) {
        $users.Add(@{
            Zeile = [int]$row[0]; Dn = [string]$row[1]; Neu = [string[]]$row[2..8]
            Bisher = [string[]]::new($Attribute.Count); Eintrag = $null; Guid = $null; Fehler = $null
            Aenderungen = $null; Schreibbar = $null
        })
    }

    $where = if ($Server -eq '') { 'Domänencontroller der eigenen Domäne' } else { $Server }
    $refusal = Get-BindRefusal $Server $Credential
    if ($null -ne $refusal) {
        Write-Output "Anmeldung am Verzeichnis nicht möglich ($where): $refusal"
        Write-Output 'Nichts geändert.'
        $script:Ergebnis = 2
        return
    }
    try {
        Add-Type -AssemblyName System.DirectoryServices.Protocols
        $script:LdapCall = New-LdapCall
        $connection = Connect-Directory $Server $Credential
    }
    catch {
        Write-Output "Anmeldung am Verzeichnis nicht möglich ($where): $(Format-Failure $_)"
        Write-Output 'Nichts geändert.'
        $script:Ergebnis = 2
        return
    }
    try {
        $rootDse = Send-Request $connection ([System.DirectoryServices.Protocols.SearchRequest]::new(
                '', '(objectClass=*)', [System.DirectoryServices.Protocols.SearchScope]::Base, @('defaultNamingContext')))
        $base = $rootDse.Entries[0].Attributes['defaultNamingContext'].GetValues([string])[0]
        Read-User $connection $base $users
        Set-Change $users
        Read-Right $connection $base @(foreach ($user in $users) { if ($null -eq $user.Fehler -and $null -ne $user.Aenderungen) { $user } })
    }
    catch {
        Write-Output "Lesen aus dem Verzeichnis nicht möglich: $(Format-Failure $_)"
        Write-Output 'Nichts geändert.'
        $script:Ergebnis = 2
        return
    }

    $scriptPath = $PSCommandPath
    $stem = Join-Path ([System.IO.Path]::GetDirectoryName($scriptPath)) (
        [System.IO.Path]::GetFileNameWithoutExtension($scriptPath) + '-vorher-' + (Get-Date -Format 'yyyyMMdd-HHmmss'))
    $list = $null
    $listFailure = $null
    $changed = 0; $unchanged = 0; $skipped = 0; $done = 0
    # After a lost connection: what it was, the user whose change may be in,
    # and the users not tried.
    $lost = $null
    $maybeChanged = 0
    $notTried = 0
    # A dry run's change lines say so, in a log that holds real runs too.
    $mark = if ($DryRun) { 'Probelauf: ' } else { '' }
    # Failures are counted by users: one user on several lines is one.
    $failedUsers = [System.Collections.Generic.HashSet[string]]::new()
    foreach ($user in $users) {
        if ($done % 100 -eq 0) {
            Write-Progress -Activity 'Benutzer ändern' -Status "$done von $($users.Count)" -PercentComplete ([int](100 * $done / $users.Count))
        }
        $done++
        # Most users of a run differ in nothing.
        if ($null -eq $user.Fehler -and $null -eq $user.Aenderungen) {
            $unchanged++
            continue
        }
        $where = "Zeile $($user.Zeile) ($($user.Dn))"
        try {
            if ($null -ne $user.Fehler) { throw $user.Fehler }
            $changes = $user.Aenderungen
            $refusal = Get-WriteRefusal $user $changes
            if ($null -ne $refusal) { throw $refusal }
            if ($null -ne $lost) {
                $notTried++
                continue
            }
            if ($null -eq $list -and $null -eq $listFailure) {
                try {
                    $list = Open-PreviousValues $stem $DryRun
                }
                catch {
                    $listFailure = 'vorherige Werte nicht gespeichert'
                    Write-Output "Die Liste der vorherigen Werte lässt sich nicht anlegen: $stem.csv: $(Format-Failure $_)"
                }
            }
            if ($null -ne $listFailure) { throw $listFailure }
            if (-not $DryRun) {
                # -WhatIf never gets here: its own lines are the run's, without PowerShell's "What if:".
                $text = @(foreach ($change in $changes) { '{0} "{1}" -> "{2}"' -f $change.Name, $change.Alt, $change.Neu }) -join ', '
                if (-not $PSCmdlet.ShouldProcess("$where`: $text", "$where ändern? $text", 'Benutzer ändern')) {
                    Write-Output "$where`: übersprungen"
                    $skipped++
                    continue
                }
                try {
                    $since = Get-ChangeSinceRead $connection $user
                }
                catch {
                    if (Test-ConnectionLost $_) {
                        $lost = Format-Failure $_
                        $notTried++
                        continue
                    }
                    throw
                }
                if ($null -ne $since) { throw "seit dem Lesen im Verzeichnis geändert: $since" }
                try {
                    $rowStart = Write-PreviousValues $list (ConvertTo-ListRow $user.Bisher $user.Dn)
                }
                catch {
                    $listFailure = 'vorherige Werte nicht gespeichert'
                    throw "$listFailure`: $(Format-Failure $_)"
                }
                try {
                    [void](Send-Request $connection (New-ModifyRequest $user $changes))
                }
                catch {
                    # No answer: the change may be in, its row stays, and
                    # nothing more is sent. A refusal leaves the user as it
                    # was, and its row goes again.
                    if (Test-ConnectionLost $_) {
                        $lost = Format-Failure $_
                        $maybeChanged++
                        Write-Output "Fehler in $where`: keine Antwort ($lost); vielleicht geändert, die vorherigen Werte stehen in der Liste"
                        continue
                    }
                    Undo-PreviousValues $list $rowStart
                    throw
                }
            }
            foreach ($change in $changes) {
                Write-Output ('{0}{1}: {2} "{3}" -> "{4}"' -f $mark, $where, $change.Name, $change.Alt, $change.Neu)
            }
            $changed++
        }
        catch {
            $key = if ($null -ne $user.Guid) { [string]$user.Guid } else { "Zeile $($user.Zeile)" }
            [void]$failedUsers.Add($key)
            Write-Output "Fehler in $where`: $(Format-Failure $_)"
        }
    }
    Write-Progress -Activity 'Benutzer ändern' -Completed
    $failed = $failedUsers.Count

    if ($null -ne $list -and $null -ne $list.Stream) {
        try {
            $list.Stream.Dispose()
            if ($list.Rows -eq 0) { [System.IO.File]::Delete($list.Path) }
        }
        catch {
            Write-Output "Die Liste der vorherigen Werte lässt sich nicht schließen: $($list.Path): $(Format-Failure $_)"
        }
        if ($list.Rows -gt 0) { Write-Output "Vorherige Werte: $($list.Path)" }
    }
    $skippedText = if ($skipped -gt 0) { ", $skipped übersprungen" } else { '' }
    if ($null -ne $lost) {
        Write-Output "Verbindung zum Verzeichnis verloren ($lost): $notTried Benutzer nicht versucht."
        Write-Output ("Abgebrochen: $changed Benutzer geändert, $maybeChanged vielleicht geändert, $notTried nicht versucht$skippedText, " +
            "$unchanged unverändert, $failed mit Fehlern.")
        $script:Ergebnis = 3
        return
    }
    if ($DryRun) {
        Write-Output "Probelauf: $changed Benutzer würden geändert, $unchanged unverändert, $failed mit Fehlern."
    }
    else {
        Write-Output "Fertig: $changed Benutzer geändert$skippedText, $unchanged unverändert, $failed mit Fehlern."
    }
    $script:Ergebnis = if ($failed -gt 0) { 1 } else { 0 }
}

# Redirected output (a scheduled task's log) in UTF-8, so that every name
# stays as it is; a console keeps its own code page.
if ([Console]::IsOutputRedirected) {
    [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new($false)
}
$Utf8 = [System.Text.UTF8Encoding]::new($false, $true)
$LdapCall = $null

# One line per user: line in the list, DN, then the seven values in the
# order of $Attribute; an empty value clears the attribute.
$Benutzer = @(
# @@BENUTZER@@
)

$Ergebnis = 2
Invoke-Update $Benutzer ([bool]$WhatIfPreference)
exit $Ergebnis
