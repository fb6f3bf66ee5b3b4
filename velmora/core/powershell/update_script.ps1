<#
.SYNOPSIS
Setzt die Attribute der Benutzer aus der Benutzerliste im Active Directory,
nur was abweicht.

.DESCRIPTION
Liest die sieben Attribute aller Benutzer der Liste, plant jede Änderung,
prüft, ob es nicht zu viele sind, und schreibt erst dann je Benutzer nur die
abweichenden Werte; es meldet jede Änderung und jeden Fehler mit der Zeile
der Liste. Vor jeder Änderung hält es neben dem Skript fest, was es ändert
(SKRIPT-vorher-JJJJMMTT-hhmmss.csv: DN, Attribut, vorheriger und
geschriebener Wert); diese Liste, mit velmora-cli --powershell umgewandelt,
nimmt die Änderungen zurück, wo das Verzeichnis noch den geschriebenen Wert
hält.
Exit-Code: 0 alle Benutzer in Ordnung, 1 mindestens ein Benutzer mit
Fehlern, 2 der Lauf konnte nicht beginnen (nichts geändert), 3 der Lauf
brach ab (Verbindung oder Sitzung verloren, oder keine Antwort auf eine
Rückfrage; die übrigen Benutzer nicht versucht), 4 mehr Benutzer würden
geändert, als -ChangeLimit erlaubt (nichts geändert).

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

.PARAMETER ChangeLimit
Wie viele Benutzer der Lauf höchstens ändert. Würden es mehr, ändert er
keinen (Exit-Code 4). Standard: 10 % der Benutzer der Liste, mindestens 25;
beim Zurücknehmen alle.

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File velmora.ps1 -WhatIf

.EXAMPLE
powershell.exe -NoProfile -ExecutionPolicy Bypass -File velmora.ps1 -ChangeLimit 500
#>
[CmdletBinding(SupportsShouldProcess, PositionalBinding = $false)]
param(
    [string] $Server = '',

    [System.Management.Automation.PSCredential]
    [System.Management.Automation.Credential()]
    $Credential = [System.Management.Automation.PSCredential]::Empty,

    [ValidateRange(1, 86400)]
    [int] $TimeoutSec = 120,

    [ValidateRange(0, 2147483647)]
    [int] $ChangeLimit
)

Set-StrictMode -Version 3.0
$ErrorActionPreference = 'Stop'

# The seven attributes in the order of a data line, and what the directory
# takes of each, in UTF-16 code units.
$Attribute = @('sn', 'givenName', 'title', 'department', 'telephoneNumber', 'mobile', 'facsimileTelephoneNumber')
$MaximumLength = @{ title = 128 }
$DefaultMaximumLength = 64

# What the LDAP client's codes for no answer mean: its own text for these
# says nothing ("Success").
$NoAnswerText = @{
    81 = 'Server nicht erreichbar oder Verbindung verloren'
    85 = 'Zeitüberschreitung'
    91 = 'keine Verbindung zum Server'
}

# The previous-values record: one row per changed attribute.
$RecordHeader = 'DN;Attribut;Vorher;Geschrieben'

# Names a search: against Samba 50 cost the least. A search's cost grows
# faster than its names (each entry is matched against the whole filter):
# 100 took a fifth to four fifths longer, 200 twice as long; 10 or 25 cost
# more again in searches.
$BatchSize = 50

# The list lines a summary names for each kind of change.
$NamedLines = 5

# One listed user and what the run learns of it. Most users of a night
# differ in nothing: they keep only their line's values, the name the
# directory gives them and their objectGUID.
class UserRecord {
    # The line in the list, and the DN as listed.
    [int] $Line
    [string] $Dn
    # The seven values to write, in the order of $Attribute ($null: leave
    # alone); in a way back also those the directory must still hold, else
    # $null.
    [string[]] $Target
    [string[]] $Expected
    # What the directory holds: its DN and objectGUID, and for a user that
    # differs, the seven values as read.
    [string] $ServerDn
    $Guid
    [string[]] $Current
    # Why the user cannot be changed, or $null.
    $Failure
    # The values to change (Name, Old, New), and in a way back those
    # changed since the run (Name, Found), each $null when there are none.
    $Changes
    $Kept
    # The attributes the account may write, read for a user to change.
    $Writable
}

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

function Start-Request {
    # A request on its way to the server: a task whose end Receive-Response waits for.
    param($Connection, [System.DirectoryServices.Protocols.DirectoryRequest] $Request)
    $LdapCall.Sends.StartNew($LdapCall.Send, [object[]]@($Connection, $Request))
}

function Receive-Response {
    # The response of a request started; the server's refusal as a
    # DirectoryOperationException, a lost connection as an LdapException or
    # a TimeoutException.
    param([System.Threading.Tasks.Task[System.DirectoryServices.Protocols.DirectoryResponse]] $Task)
    Wait-LdapCall $Task
    $Task.Result
}

function Send-Request {
    # One request, its response (see Receive-Response).
    param($Connection, [System.DirectoryServices.Protocols.DirectoryRequest] $Request)
    Receive-Response (Start-Request $Connection $Request)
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

function Test-SessionLost {
    # Whether a failure leaves the session unusable, so that nothing more
    # may be sent on it: no answer at all (the time-out, or the LDAP
    # client's server down 81, time-out 85, no connection 91), the client's
    # security layer broken (local error 82, encoding 83, decoding 84), or
    # the server's refusal to serve the session any longer (unavailable 52,
    # its answer once the Kerberos ticket expired; a further request on such
    # a session has crashed the client's SASL library).
    param($ErrorRecord)
    $exception = Get-InnerException $ErrorRecord
    if ($exception -is [System.TimeoutException]) { return $true }
    if ($exception -is [System.DirectoryServices.Protocols.DirectoryOperationException]) {
        return $null -ne $exception.Response -and
            $exception.Response.ResultCode -eq [System.DirectoryServices.Protocols.ResultCode]::Unavailable
    }
    $exception -is [System.DirectoryServices.Protocols.LdapException] -and @(81, 82, 83, 84, 85, 91) -contains $exception.ErrorCode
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
    if ($exception -is [System.DirectoryServices.Protocols.LdapException] -and $NoAnswerText.ContainsKey($exception.ErrorCode)) {
        return ('LDAP-Fehler {0}: {1}' -f $exception.ErrorCode, $NoAnswerText[$exception.ErrorCode])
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
    # The entries of the names, $BatchSize names a search, down the
    # pipeline with the names of their search: the next search is already
    # at the server while they are worked through. A search that failed
    # sends nothing.
    param($Connection, [string] $Base, [string[]] $Names, [string[]] $Wanted, [string] $Activity)
    $startSearch = {
        param([int] $First)
        $batch = [string[]]$Names[$First..([Math]::Min($First + $BatchSize, $Names.Count) - 1)]
        [pscustomobject]@{
            Names = $batch
            Task = Start-Request $Connection ([System.DirectoryServices.Protocols.SearchRequest]::new(
                    $Base, (New-DnFilter $batch), [System.DirectoryServices.Protocols.SearchScope]::Subtree, $Wanted))
        }
    }
    $next = if ($Names.Count -gt 0) { & $startSearch 0 } else { $null }
    for ($start = 0; $start -lt $Names.Count; $start += $BatchSize) {
        $search = $next
        $next = if ($start + $BatchSize -lt $Names.Count) { & $startSearch ($start + $BatchSize) } else { $null }
        Write-Progress -Activity $Activity -Status "$start von $($Names.Count)" -PercentComplete ([int](100 * $start / $Names.Count))
        try {
            $entries = (Receive-Response $search.Task).Entries
        }
        catch {
            # A name the server cannot take spoils its whole search; a
            # session lost ends the run.
            if (Test-SessionLost $_) { throw }
            Write-Verbose (Format-Failure $_)
            continue
        }
        [pscustomobject]@{ Names = $search.Names; Entries = $entries }
    }
    Write-Progress -Activity $Activity -Completed
}

# The characters a field holds as `u{HEX}, and that spelling: upper-case
# hex without leading zeros, so that each value has one.
$EscapedCode = [System.Collections.Generic.HashSet[int]]::new([int[]](@(0..31 | Where-Object { $_ -notin 9, 10, 13 }) + @(0x85, 0x2028, 0x2029)))
$CodeEscape = [regex]'\G\{(0|[1-9A-F][0-9A-F]{0,3})\}'

function ConvertFrom-Field {
    # A field of the data as its value (see $UserData): `- for none, and an
    # escape for the character it stands for.
    param([string] $Field)
    if ($Field -ceq '`-') { return $null }
    $value = [System.Text.StringBuilder]::new($Field.Length)
    for ($i = 0; $i -lt $Field.Length; $i++) {
        $c = $Field[$i]
        if ($c -ne '`') {
            [void]$value.Append($c)
            continue
        }
        $escape = if ($i + 1 -lt $Field.Length) { $Field[$i + 1] } else { '' }
        $i++
        if ($escape -ceq '`') { [void]$value.Append('`') }
        elseif ($escape -ceq 't') { [void]$value.Append("`t") }
        elseif ($escape -ceq 'n') { [void]$value.Append("`n") }
        elseif ($escape -ceq 'r') { [void]$value.Append("`r") }
        elseif ($escape -ceq 'u' -and ($code = $CodeEscape.Match($Field, $i + 1)).Success -and
            $EscapedCode.Contains([Convert]::ToInt32($code.Groups[1].Value, 16))) {
            [void]$value.Append([char][Convert]::ToInt32($code.Groups[1].Value, 16))
            $i += $code.Length
        }
        else { throw "unbekannte Ersetzung an Stelle $i`: $Field" }
    }
    $value.ToString()
}

function ConvertFrom-UserData {
    # One record per data line (see $UserData).
    param([string] $Data)
    $count = $Attribute.Count
    $tab = [char[]]"`t"
    $listLine = 0
    $users = [System.Collections.Generic.List[UserRecord]]::new()
    $number = 0
    foreach ($line in $Data.Split([string[]]@("`r`n", "`n"), [System.StringSplitOptions]::RemoveEmptyEntries)) {
        $number++
        $fields = $line.Split($tab)
        if ($fields.Count -ne 2 + $count -and $fields.Count -ne 2 + 2 * $count) {
            throw "Datenzeile $number hat $($fields.Count) Felder, erwartet $(2 + $count) oder $(2 + 2 * $count)"
        }
        if ($line.IndexOf('`') -ge 0) {
            # An object array, as a field may stand for $null: a string
            # array would take it as ''.
            $decoded = [object[]]::new($fields.Count)
            $decoded[0] = $fields[0]
            try {
                for ($f = 1; $f -lt $fields.Count; $f++) { $decoded[$f] = ConvertFrom-Field $fields[$f] }
            }
            catch { throw "Datenzeile $number`: $($_.Exception.Message)" }
            $fields = $decoded
        }
        $user = [UserRecord]::new()
        if (-not [int]::TryParse($fields[0], [ref]$listLine)) { throw "Datenzeile $number beginnt nicht mit einer Zeilennummer" }
        $user.Line = $listLine
        $user.Dn = $fields[1]
        $user.Target = [string[]]::new($count)
        [Array]::Copy($fields, 2, $user.Target, 0, $count)
        if ($fields.Count -gt 2 + $count) {
            $user.Expected = [string[]]::new($count)
            [Array]::Copy($fields, 2 + $count, $user.Expected, 0, $count)
        }
        $users.Add($user)
    }
    , $users
}

function Read-User {
    # What the directory holds for every listed user, compared with the
    # list as each search's entries arrive (see Compare-Found). A name the
    # searches did not find is looked up on its own, so that its line gets
    # the server's own answer.
    param($Connection, [string] $Base, $Users)
    $wanted = $Attribute + @('objectGUID')
    # The users of each name as listed; a name found leaves the table.
    $byName = [System.Collections.Generic.Dictionary[string, System.Collections.Generic.List[UserRecord]]]::new([System.StringComparer]::Ordinal)
    foreach ($user in $Users) {
        if ($user.Dn -eq '') { continue }
        $sameName = $null
        if (-not $byName.TryGetValue($user.Dn, [ref]$sameName)) {
            $sameName = [System.Collections.Generic.List[UserRecord]]::new(1)
            $byName.Add($user.Dn, $sameName)
        }
        $sameName.Add($user)
    }
    Find-ByDn $Connection $Base ([string[]]$byName.Keys) $wanted 'Benutzer lesen' | ForEach-Object {
        # A name and its entry by the key of the name, one for all its spellings.
        $entries = $_.Entries
        $names = $_.Names
        if ($entries.Count -eq 0) { return }
        $entryKeys = ConvertTo-DnKey @(foreach ($entry in $entries) { $entry.DistinguishedName })
        $entryOfKey = [System.Collections.Generic.Dictionary[string, object]]::new($entries.Count)
        for ($e = 0; $e -lt $entries.Count; $e++) { $entryOfKey[$entryKeys[$e]] = $entries[$e] }
        $nameKeys = ConvertTo-DnKey $names
        $found = [System.Collections.Generic.List[object]]::new($entries.Count)
        $usersFound = [System.Collections.Generic.List[object]]::new($entries.Count)
        for ($n = 0; $n -lt $names.Count; $n++) {
            $entry = $null
            if (-not $entryOfKey.TryGetValue($nameKeys[$n], [ref]$entry)) { continue }
            $found.Add($entry)
            $usersFound.Add($byName[$names[$n]])
            [void]$byName.Remove($names[$n])
        }
        Compare-Found $found $usersFound
    }
    foreach ($sameName in @($byName.Values)) {
        $failure = $null
        try {
            $entries = @(Find-Entry $Connection $sameName[0].Dn '(objectClass=*)' Base $wanted)
            if ($entries.Count -gt 0) { Compare-Found $entries @(, $sameName) } else { $failure = 'nicht gefunden' }
        }
        catch {
            if (Test-SessionLost $_) { throw }
            $failure = Format-Failure $_
        }
        if ($null -ne $failure) { foreach ($user in $sameName) { $user.Failure = $failure } }
    }
}

function Compare-Found {
    # Notes for the users of each entry what the directory holds and what
    # differs from their values, exactly (case and blanks count), and, in a
    # way back, each attribute changed since the run, which stays as it
    # is. Only a user that differs keeps the values read; the entries go.
    param($Entries, $UsersOfEntry)
    $ordinal = [System.StringComparer]::Ordinal
    $count = $Attribute.Count
    for ($e = 0; $e -lt $Entries.Count; $e++) {
        $attributes = $Entries[$e].Attributes
        $guid = [guid]::new($attributes['objectGUID'].GetValues([byte[]])[0])
        $current = [string[]]::new($count)
        for ($i = 0; $i -lt $count; $i++) {
            $values = $attributes[$Attribute[$i]]
            $current[$i] = if ($null -ne $values) { $values.GetValues([string])[0] } else { '' }
        }
        foreach ($user in $UsersOfEntry[$e]) {
            $user.ServerDn = $Entries[$e].DistinguishedName
            $user.Guid = $guid
            $target = $user.Target
            for ($i = 0; $i -lt $count; $i++) {
                $now = $current[$i]
                if ($null -eq $target[$i] -or $ordinal.Equals($now, $target[$i])) { continue }
                if ($null -ne $user.Expected -and -not $ordinal.Equals($now, $user.Expected[$i])) {
                    if ($null -eq $user.Kept) { $user.Kept = [System.Collections.Generic.List[object]]::new() }
                    $user.Kept.Add(@{ Name = $Attribute[$i]; Found = $now })
                    continue
                }
                if ($null -eq $user.Changes) { $user.Changes = [System.Collections.Generic.List[object]]::new() }
                $user.Changes.Add(@{ Name = $Attribute[$i]; Old = $now; New = $target[$i] })
            }
            if ($null -ne $user.Changes) { $user.Current = $current }
        }
    }
}

function Read-Right {
    # Which attributes the account may write, for the users that are to be
    # changed only: the server works out allowedAttributesEffective for
    # each entry, and that costs more than reading everything else.
    param($Connection, [string] $Base, $Users)
    if ($Users.Count -eq 0) { return }
    $names = @(foreach ($user in $Users) { $user.ServerDn })
    $found = @{}
    Find-ByDn $Connection $Base $names @('allowedAttributesEffective') 'Rechte lesen' | ForEach-Object {
        $entries = $_.Entries
        if ($entries.Count -eq 0) { return }
        $keys = ConvertTo-DnKey @(foreach ($entry in $entries) { $entry.DistinguishedName })
        for ($i = 0; $i -lt $entries.Count; $i++) { $found[$keys[$i]] = $entries[$i] }
    }
    $keys = ConvertTo-DnKey $names
    for ($n = 0; $n -lt $Users.Count; $n++) {
        $user = $Users[$n]
        $user.Writable = [System.Collections.Generic.HashSet[string]]::new([System.StringComparer]::OrdinalIgnoreCase)
        if (-not $found.ContainsKey($keys[$n])) {
            $user.Failure = 'Rechte nicht lesbar'
            continue
        }
        $attributes = $found[$keys[$n]].Attributes
        if ($attributes.Contains('allowedAttributesEffective')) {
            $user.Writable.UnionWith([string[]]$attributes['allowedAttributesEffective'].GetValues([string]))
        }
    }
}

function Compare-User {
    # Notes for every user why it cannot be changed whatever the directory
    # holds (no name, read failures, one user on several lines, no
    # surname, a value to write longer than the directory takes); such a
    # user has nothing to change and nothing kept. Returns the users that
    # differ.
    param($Users)
    $limits = @(foreach ($name in $Attribute) { if ($MaximumLength.ContainsKey($name)) { $MaximumLength[$name] } else { $DefaultMaximumLength } })
    # The lines of each user named on more than one, by objectGUID.
    $first = [System.Collections.Generic.Dictionary[guid, int]]::new()
    $repeated = @{}
    foreach ($user in $Users) {
        if ($null -eq $user.Guid) { continue }
        $line = 0
        if ($first.TryGetValue($user.Guid, [ref]$line)) {
            if (-not $repeated.ContainsKey($user.Guid)) { $repeated[$user.Guid] = [System.Collections.Generic.List[int]]@($line) }
            $repeated[$user.Guid].Add($user.Line)
        }
        else { $first.Add($user.Guid, $user.Line) }
    }
    $first = $null
    foreach ($user in $Users) {
        if ($user.Dn -eq '') { $user.Failure = 'kein DN' }
        if ($null -ne $user.Failure) { continue }
        if ($repeated.Count -gt 0 -and $repeated.ContainsKey($user.Guid)) {
            $others = @($repeated[$user.Guid] | Where-Object { $_ -ne $user.Line })
            $user.Failure = 'derselbe Benutzer wie Zeile ' + ($others -join ', ')
        }
        # A list's empty surname is a broken row; a way back clears a
        # surname that the run set.
        elseif ($null -eq $user.Expected -and $user.Target[0] -eq '') { $user.Failure = 'kein Name' }
        elseif ($null -ne $user.Changes) {
            $tooLong = @(foreach ($change in $user.Changes) {
                    $limit = $limits[[array]::IndexOf($Attribute, $change.Name)]
                    if ($change.New.Length -gt $limit) {
                        '{0} hat {1} Zeichen, das Verzeichnis nimmt höchstens {2}' -f $change.Name, $change.New.Length, $limit
                    }
                })
            if ($tooLong.Count -gt 0) { $user.Failure = $tooLong -join '; ' }
        }
        if ($null -ne $user.Failure) {
            $user.Changes = $null
            $user.Kept = $null
            $user.Current = $null
        }
    }
    , @(foreach ($user in $Users) { if ($null -eq $user.Failure -and $null -ne $user.Changes) { $user } })
}

function Test-Carriable {
    # Whether the record's field rules read the value back exactly: a field
    # ends at the first quote-semicolon, loses leading blanks and control
    # characters, and a line holds no line break.
    param([string] $Value)
    -not ($Value.IndexOfAny([char[]]"`r`n`0") -ge 0 -or $Value.Contains('";') -or
        ($Value.Length -gt 0 -and [int]$Value[0] -le 32))
}

function Get-Plan {
    # The users the run would change: those that differ, less those whose
    # change the account may not write or the record could not hold.
    param($Users)
    , @(foreach ($user in $Users) {
            if ($null -ne $user.Failure -or $null -eq $user.Changes) { continue }
            $denied = @(foreach ($change in $user.Changes) { if (-not $user.Writable.Contains($change.Name)) { $change.Name } })
            # What the list gave was read by the record's own rules.
            $lost = @(foreach ($change in $user.Changes) { if (-not (Test-Carriable $change.Old)) { $change.Name } })
            if (-not (Test-Carriable $user.Dn)) { $lost += 'DN' }
            if ($denied.Count -gt 0) { $user.Failure = 'keine Schreibrechte für ' + ($denied -join ', ') }
            elseif ($lost.Count -gt 0) {
                $user.Failure = 'bisheriger Wert von ' + ($lost -join ', ') + ' lässt sich in der Liste der vorherigen Werte nicht genau speichern'
            }
            else { $user }
        })
}

function Get-DefaultChangeLimit {
    # A normal night changes few users; a broken list (a column emptied or
    # moved) changes nearly all. A way back changes only what a run did.
    param($Users)
    foreach ($user in $Users) { if ($null -ne $user.Expected) { return $Users.Count } }
    [int][Math]::Max(25, [Math]::Floor($Users.Count / 10))
}

function Format-LineList {
    # "Zeile 2, 5, 9", the first few, then how many more.
    param([System.Collections.Generic.List[int]] $Lines)
    $text = 'Zeile ' + (@($Lines | Select-Object -First $NamedLines) -join ', ')
    if ($Lines.Count -gt $NamedLines) { $text += " und $($Lines.Count - $NamedLines) weitere" }
    $text
}

function Format-AttributeSummary {
    # One line per attribute that the users' changes touch: how many users
    # get it set (it was empty), changed, or cleared, named by $Words, with
    # the list lines of each when $WithLines.
    param($Users, [string[]] $Words, [bool] $WithLines)
    $lines = @{}
    foreach ($user in $Users) {
        foreach ($change in $user.Changes) {
            if (-not $lines.ContainsKey($change.Name)) {
                $lines[$change.Name] = [System.Collections.Generic.List[int][]]@(
                    [System.Collections.Generic.List[int]]::new(), [System.Collections.Generic.List[int]]::new(),
                    [System.Collections.Generic.List[int]]::new())
            }
            $kind = if ($change.Old -eq '') { 0 } elseif ($change.New -eq '') { 2 } else { 1 }
            $lines[$change.Name][$kind].Add($user.Line)
        }
    }
    foreach ($name in $Attribute) {
        if (-not $lines.ContainsKey($name)) { continue }
        $parts = @(for ($k = 0; $k -lt 3; $k++) {
                $kind = $lines[$name][$k]
                if ($kind.Count -eq 0) { continue }
                if ($WithLines) { "$($kind.Count) $($Words[$k]) ($(Format-LineList $kind))" } else { "$($kind.Count) $($Words[$k])" }
            })
        "$name`: " + ($parts -join ', ')
    }
}

function Write-Plan {
    param($Users)
    Format-AttributeSummary $Users @('setzen', 'ändern', 'löschen') $true | ForEach-Object { Write-Host $_ }
}

function Test-Prompting {
    # Whether the run asks before each change (-Confirm).
    -not $WhatIfPreference -and $ConfirmPreference -ne [System.Management.Automation.ConfirmImpact]::None -and
        $ConfirmPreference -le [System.Management.Automation.ConfirmImpact]::Medium
}

function Test-NonInteractive {
    # Whether PowerShell was started with -NonInteractive (or -noni, ...):
    # its own arguments, up to the one that names the script or command.
    foreach ($argument in @([Environment]::GetCommandLineArgs() | Select-Object -Skip 1)) {
        if ($argument -notmatch '^(-{1,2}|/)(?<name>[A-Za-z]+)$') { continue }
        $name = $Matches.name.ToLowerInvariant()
        if ('file'.StartsWith($name) -or 'command'.StartsWith($name) -or 'encodedcommand'.StartsWith($name)) { return $false }
        if ($name.Length -ge 4 -and 'noninteractive'.StartsWith($name)) { return $true }
    }
    $false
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
            [byte[]]$head = [System.Text.Encoding]::UTF8.GetPreamble() + $Utf8.GetBytes($RecordHeader + "`r`n")
            $stream.Write($head, 0, $head.Length)
            $stream.Flush($true)
        }
        return [pscustomobject]@{ Path = $path; Stream = $stream; Rows = 0 }
    }
}

function Write-PreviousValues {
    # A user's rows, one per attribute to change, on the disk before the
    # change is sent; rows the disk did not take whole are cut off again,
    # so that no half row is ever read back. Returns where they start.
    param($List, $User)
    $text = [System.Text.StringBuilder]::new()
    foreach ($change in $User.Changes) {
        [void]$text.Append('"').Append($User.Dn).Append('";"').Append($change.Name).Append('";"').Append($change.Old).
            Append('";"').Append($change.New).Append("`"`r`n")
    }
    $bytes = $Utf8.GetBytes($text.ToString())
    $start = $List.Stream.Position
    try {
        $List.Stream.Write($bytes, 0, $bytes.Length)
        $List.Stream.Flush($true)
    }
    catch {
        $List.Stream.SetLength($start)
        throw
    }
    $List.Rows += $User.Changes.Count
    $start
}

function Undo-PreviousValues {
    # The rows of a user that was not changed after all.
    param($List, $User, [long] $Start)
    $List.Stream.SetLength($Start)
    $List.Stream.Flush($true)
    $List.Rows -= $User.Changes.Count
}

function New-ModifyRequest {
    # The old value deleted by its value and the new one added, so that a
    # value someone changed in between makes the server refuse the request.
    param($User)
    $request = [System.DirectoryServices.Protocols.ModifyRequest]::new()
    $request.DistinguishedName = $User.ServerDn
    foreach ($change in $User.Changes) {
        foreach ($step in @(@('Delete', $change.Old), @('Add', $change.New))) {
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

function Get-ChangeSinceRead {
    # The user's seven attributes read again right before its change, and
    # compared exactly with what the run read: the server's own match
    # ignores case and extra blanks, so the guard of the change itself does
    # not see such an edit. The attributes that differ, or $null.
    param($Connection, $User)
    $entries = @(Find-Entry $Connection $User.ServerDn '(objectClass=*)' Base $Attribute)
    if ($entries.Count -eq 0) { return 'nicht mehr gefunden' }
    $ordinal = [System.StringComparer]::Ordinal
    $attributes = $entries[0].Attributes
    $differ = @(for ($i = 0; $i -lt $Attribute.Count; $i++) {
            $values = $attributes[$Attribute[$i]]
            $now = if ($null -ne $values) { $values.GetValues([string])[0] } else { '' }
            if (-not $ordinal.Equals($now, $User.Current[$i])) { $Attribute[$i] }
        })
    if ($differ.Count -eq 0) { return $null }
    $differ -join ', '
}

function Format-Change {
    param($Change)
    '{0} "{1}" -> "{2}"' -f $Change.Name, $Change.Old, $Change.New
}

function Invoke-Plan {
    # Changes the planned users one after the other, in list order, and
    # reports every user on its way: one record per user with its outcome
    # (Changed, Unchanged, Failed, Skipped, MaybeChanged, NotTried); a user
    # that is as listed and has nothing to report is only counted. The first request that finds the
    # session lost, and an answer that never comes at a -Confirm prompt,
    # stop all further requests.
    param($Connection, $Users, [string] $Stem, [bool] $DryRun)
    $results = [System.Collections.Generic.List[object]]::new()
    $unchanged = 0
    $list = $null
    $listFailure = $null
    $stop = $null
    # A dry run's change lines say so, in a log that holds real runs too.
    $mark = if ($DryRun) { 'Probelauf: ' } else { '' }
    $done = 0
    foreach ($user in $Users) {
        if ($done % 100 -eq 0) {
            Write-Progress -Activity 'Benutzer ändern' -Status "$done von $($Users.Count)" -PercentComplete ([int](100 * $done / $Users.Count))
        }
        $done++
        # Most users of a run differ in nothing.
        if ($null -eq $user.Failure -and $null -eq $user.Changes -and $null -eq $user.Kept) {
            $unchanged++
            continue
        }
        $where = "Zeile $($user.Line) ($($user.Dn))"
        foreach ($kept in $user.Kept) {
            Write-Host ('{0}: {1} seit dem Lauf geändert, bleibt "{2}"' -f $where, $kept.Name, $kept.Found)
        }
        if ($null -ne $user.Failure) { $result = @{ Outcome = 'Failed'; Failure = $user.Failure } }
        elseif ($null -eq $user.Changes) { $result = @{ Outcome = 'Unchanged' } }
        elseif ($null -ne $stop) { $result = @{ Outcome = 'NotTried' } }
        else {
            if ($null -eq $list -and $null -eq $listFailure) {
                try {
                    $list = Open-PreviousValues $Stem $DryRun
                }
                catch {
                    $listFailure = 'vorherige Werte nicht gespeichert'
                    Write-Host "Die Liste der vorherigen Werte lässt sich nicht anlegen: $Stem.csv: $(Format-Failure $_)"
                }
            }
            if ($null -ne $listFailure) { $result = @{ Outcome = 'Failed'; Failure = $listFailure } }
            elseif ($DryRun) { $result = @{ Outcome = 'Changed' } }
            else {
                $result = Set-User $Connection $user $list $where
                if ($result.ContainsKey('Stop')) { $stop = $result.Stop }
                if ($result.ContainsKey('RecordFailed')) { $listFailure = 'vorherige Werte nicht gespeichert' }
            }
        }
        $result.User = $user
        switch ($result.Outcome) {
            'Failed' { Write-Host "Fehler in $where`: $($result.Failure)" }
            'Changed' { foreach ($change in $user.Changes) { Write-Host ('{0}{1}: {2}' -f $mark, $where, (Format-Change $change)) } }
            'Skipped' { Write-Host "$where`: übersprungen" }
            'MaybeChanged' { Write-Host "Fehler in $where`: keine Antwort ($($stop.Reason)); vielleicht geändert, die vorherigen Werte stehen in der Liste" }
        }
        $results.Add($result)
    }
    Write-Progress -Activity 'Benutzer ändern' -Completed
    [pscustomobject]@{ Results = $results; Unchanged = $unchanged; List = $list; Stop = $stop }
}

function Set-User {
    # One user's change, after -Confirm, a second read and its rows in the
    # record. Returns its Outcome (Changed, Skipped, Failed with a Failure,
    # MaybeChanged or NotTried with a Stop that ends the run: its Kind, Lost
    # or NoAnswer, and Reason), and RecordFailed when its rows could not be
    # written.
    param($Connection, $User, $List, [string] $Where)
    $text = @(foreach ($change in $User.Changes) { Format-Change $change }) -join ', '
    try {
        # PowerShell's own What if: lines are never printed: -WhatIf does not get here.
        if (-not $PSCmdlet.ShouldProcess("$Where`: $text", "$Where ändern? $text", 'Benutzer ändern')) { return @{ Outcome = 'Skipped' } }
    }
    catch {
        if ($_.Exception -is [System.Management.Automation.PipelineStoppedException]) { throw }
        # Input that ended at the prompt, or a host that cannot ask; the
        # prompt's line ends here, not in the next line of the report.
        Write-Host ''
        return @{ Outcome = 'NotTried'; Stop = @{ Kind = 'NoAnswer'; Reason = '' } }
    }
    try {
        $since = Get-ChangeSinceRead $Connection $User
    }
    catch {
        if (Test-SessionLost $_) { return @{ Outcome = 'NotTried'; Stop = @{ Kind = 'Lost'; Reason = (Format-Failure $_) } } }
        return @{ Outcome = 'Failed'; Failure = (Format-Failure $_) }
    }
    if ($null -ne $since) { return @{ Outcome = 'Failed'; Failure = "seit dem Lesen im Verzeichnis geändert: $since" } }
    try {
        $rowStart = Write-PreviousValues $List $User
    }
    catch {
        return @{ Outcome = 'Failed'; Failure = "vorherige Werte nicht gespeichert: $(Format-Failure $_)"; RecordFailed = $true }
    }
    try {
        [void](Send-Request $Connection (New-ModifyRequest $User))
    }
    catch {
        # No answer: the change may be in, its rows stay, and nothing more
        # is sent. A refusal leaves the user as it was, and its rows go again.
        if (Test-SessionLost $_) { return @{ Outcome = 'MaybeChanged'; Stop = @{ Kind = 'Lost'; Reason = (Format-Failure $_) } } }
        Undo-PreviousValues $List $User $rowStart
        return @{ Outcome = 'Failed'; Failure = (Format-Failure $_) }
    }
    @{ Outcome = 'Changed' }
}

function Close-PreviousValues {
    # Closes the record and names it; a record without a row goes again.
    param($List)
    if ($null -eq $List -or $null -eq $List.Stream) { return }
    try {
        $List.Stream.Dispose()
        if ($List.Rows -eq 0) { [System.IO.File]::Delete($List.Path) }
    }
    catch {
        Write-Host "Die Liste der vorherigen Werte lässt sich nicht schließen: $($List.Path): $(Format-Failure $_)"
    }
    if ($List.Rows -gt 0) { Write-Host "Vorherige Werte: $($List.Path)" }
}

function Write-Report {
    # The run's last lines, from the records of its users; returns the exit code.
    param($Run, [bool] $DryRun, [string] $OverLimit)
    $count = @{}
    foreach ($outcome in @('Changed', 'Skipped', 'MaybeChanged', 'NotTried')) { $count[$outcome] = 0 }
    $count.Unchanged = $Run.Unchanged
    # Failures are counted by users: one user on several lines is one.
    $failedUsers = [System.Collections.Generic.HashSet[string]]::new()
    $keptValues = 0
    $keptUsers = 0
    foreach ($result in $Run.Results) {
        $user = $result.User
        if ($result.Outcome -eq 'Failed') {
            [void]$failedUsers.Add($(if ($null -ne $user.Guid) { [string]$user.Guid } else { "Zeile $($user.Line)" }))
        }
        else { $count[$result.Outcome]++ }
        if ($null -ne $user.Kept) {
            $keptValues += $user.Kept.Count
            $keptUsers++
        }
    }
    $failed = $failedUsers.Count
    Close-PreviousValues $Run.List
    $changedUsers = @(foreach ($result in $Run.Results) { if ($result.Outcome -eq 'Changed') { $result.User } })
    if ($DryRun) { Write-Plan $changedUsers }
    else { Format-AttributeSummary $changedUsers @('gesetzt', 'geändert', 'gelöscht') $false | ForEach-Object { Write-Host $_ } }
    if ($keptValues -gt 0) {
        $values = if ($keptValues -eq 1) { '1 Wert' } else { "$keptValues Werte" }
        $users = if ($keptUsers -eq 1) { '1 Benutzer' } else { "$keptUsers Benutzern" }
        Write-Host "Seit dem Lauf geändert und belassen: $values bei $users."
    }
    $skipped = if ($count.Skipped -gt 0) { ", $($count.Skipped) übersprungen" } else { '' }
    if ($null -ne $Run.Stop) {
        $why = if ($Run.Stop.Kind -eq 'Lost') { "Verbindung zum Verzeichnis verloren ($($Run.Stop.Reason))" } else { 'Keine Antwort auf die Rückfrage, die Eingabe ist zu Ende' }
        Write-Host "$why`: $($count.NotTried) Benutzer nicht versucht."
        Write-Host ("Abgebrochen: $($count.Changed) Benutzer geändert, $($count.MaybeChanged) vielleicht geändert, " +
            "$($count.NotTried) nicht versucht$skipped, $($count.Unchanged) unverändert, $failed mit Fehlern.")
        return 3
    }
    if ($DryRun) {
        if ($OverLimit -ne '') { Write-Host "Ein echter Lauf hielte an: $OverLimit" }
        Write-Host "Probelauf: $($count.Changed) Benutzer würden geändert, $($count.Unchanged) unverändert, $failed mit Fehlern."
        if ($OverLimit -ne '') { return 4 }
    }
    else {
        Write-Host "Fertig: $($count.Changed) Benutzer geändert$skipped, $($count.Unchanged) unverändert, $failed mit Fehlern."
    }
    if ($failed -gt 0) { 1 } else { 0 }
}

function Write-NotStarted {
    param([string] $Text)
    Write-Host $Text
    Write-Host 'Nichts geändert.'
    2
}

function Invoke-Update {
    # The run: read every user, plan every change, check the change limit,
    # change, report. Returns the exit code.
    param([string] $Data, [bool] $DryRun, $Limit)
    try {
        $users = ConvertFrom-UserData $Data
    }
    catch {
        return Write-NotStarted "Die Benutzerdaten des Skripts sind beschädigt: $($_.Exception.Message)"
    }
    if ((Test-Prompting) -and (Test-NonInteractive)) {
        return Write-NotStarted ('-Confirm fragt vor jeder Änderung, aber PowerShell läuft mit -NonInteractive und kann ' +
            'nicht fragen: ohne -Confirm starten, oder ohne -NonInteractive.')
    }
    $where = if ($Server -eq '') { 'Domänencontroller der eigenen Domäne' } else { $Server }
    $refusal = Get-BindRefusal $Server $Credential
    if ($null -ne $refusal) { return Write-NotStarted "Anmeldung am Verzeichnis nicht möglich ($where): $refusal" }
    try {
        Add-Type -AssemblyName System.DirectoryServices.Protocols
        $script:LdapCall = New-LdapCall
        $connection = Connect-Directory $Server $Credential
    }
    catch {
        return Write-NotStarted "Anmeldung am Verzeichnis nicht möglich ($where): $(Format-Failure $_)"
    }
    try {
        $rootDse = Send-Request $connection ([System.DirectoryServices.Protocols.SearchRequest]::new(
                '', '(objectClass=*)', [System.DirectoryServices.Protocols.SearchScope]::Base, @('defaultNamingContext')))
        $base = $rootDse.Entries[0].Attributes['defaultNamingContext'].GetValues([string])[0]
        Read-User $connection $base $users
        Read-Right $connection $base (Compare-User $users)
    }
    catch {
        return Write-NotStarted "Lesen aus dem Verzeichnis nicht möglich: $(Format-Failure $_)"
    }
    $plan = Get-Plan $users
    if ($null -eq $Limit) { $Limit = Get-DefaultChangeLimit $users }
    $overLimit = ''
    if ($plan.Count -gt $Limit) {
        $overLimit = "$($plan.Count) Benutzer würden geändert, erlaubt sind $Limit (-ChangeLimit)."
        if (-not $DryRun) {
            Write-Host "Zu viele Änderungen: $overLimit"
            Write-Plan $plan
            Write-Host 'Nichts geändert.'
            return 4
        }
    }
    $scriptPath = $PSCommandPath
    $stem = Join-Path ([System.IO.Path]::GetDirectoryName($scriptPath)) (
        [System.IO.Path]::GetFileNameWithoutExtension($scriptPath) + '-vorher-' + (Get-Date -Format 'yyyyMMdd-HHmmss'))
    $run = Invoke-Plan $connection $users $stem $DryRun
    Write-Report $run $DryRun $overLimit
}

# Redirected output (a scheduled task's log) in UTF-8, so that every name
# stays as it is; a console keeps its own code page.
if ([Console]::IsOutputRedirected) {
    [Console]::OutputEncoding = [System.Text.UTF8Encoding]::new($false)
}
$Utf8 = [System.Text.UTF8Encoding]::new($false, $true)
$LdapCall = $null

# One line per user, its fields separated by tabs: line in the list, DN,
# then the seven values in the order of $Attribute; an empty value clears
# the attribute. A line of a way back adds the seven values the directory
# must still hold, and has `- for each attribute it leaves alone. In a
# field, `` `t `n `r and `u{HEX} stand for a backtick, a tab, a line feed, a
# carriage return and the character HEX, so that no field holds a line
# break of any kind.
$UserData = @'
# @@BENUTZER@@
'@

$limit = if ($PSBoundParameters.ContainsKey('ChangeLimit')) { $ChangeLimit } else { $null }
exit (Invoke-Update $UserData ([bool]$WhatIfPreference) $limit)
