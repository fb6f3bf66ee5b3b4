Const ADS_PROPERTY_CLEAR = 1
' Dieses Skript hat keinen Probelauf: jeder Parameter wird abgewiesen, bevor
' es etwas liest, damit ein gemeinter Probelauf nie echt ändert.
If WScript.Arguments.Count > 0 Then
    WScript.Echo "Dieses Skript kennt keine Parameter und keinen Probelauf: " & WScript.Arguments(0)
    WScript.Quit 2
End If

Dim objUser, updatedUsers, failedUsers
updatedUsers = 0
failedUsers = 0

' Schließt einen Benutzer ab: aktualisiert, wenn keiner seiner Schritte
' fehlschlug (nach einem Fehler werden sie übersprungen), sonst gemeldet.
Sub EndUser(listLine, distinguishedName)
    If Err.Number = 0 Then
        updatedUsers = updatedUsers + 1
    Else
        ReportFailure listLine, distinguishedName, ErrorText()
        Err.Clear
    End If
End Sub

' Meldet einen Benutzer, der nicht aktualisiert wurde.
Sub ReportFailure(listLine, distinguishedName, reason)
    failedUsers = failedUsers + 1
    EchoFailure listLine, distinguishedName, reason
End Sub

' Meldet eine weitere Zeile eines Benutzers, der schon als Fehler gezählt ist.
Sub ReportLine(listLine, distinguishedName, reason)
    EchoFailure listLine, distinguishedName, reason
End Sub

' @@EINSETZEN failure_report.vbs@@
On Error Resume Next

' @@BENUTZER@@
Set objUser = Nothing
Set objUser = GetObject("LDAP://{DN im ADsPath}")
wscript.echo "{Vorname} {Name}"
If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, "givenname", 0 ' @@NUR WENN {Vorname} LEER@@
If Err.Number = 0 Then objUser.Put "givenName", "{Vorname}" ' @@NUR WENN {Vorname} NICHT LEER@@
If Err.Number = 0 Then objUser.Put "sn", "{Name}"
If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, "title", 0 ' @@NUR WENN {Titel} LEER@@
If Err.Number = 0 Then objUser.Put "title", "{Titel}" ' @@NUR WENN {Titel} NICHT LEER@@
If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, "department", 0 ' @@NUR WENN {Abteilung} LEER@@
If Err.Number = 0 Then objUser.Put "Department", "{Abteilung}" ' @@NUR WENN {Abteilung} NICHT LEER@@
If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, "TelephoneNumber", 0 ' @@NUR WENN {Telefon} LEER@@
If Err.Number = 0 Then objUser.Put "telephoneNumber", "{Telefon}" ' @@NUR WENN {Telefon} NICHT LEER@@
If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, "mobile", 0 ' @@NUR WENN {Mobil} LEER@@
If Err.Number = 0 Then objUser.Put "mobile", "{Mobil}" ' @@NUR WENN {Mobil} NICHT LEER@@
If Err.Number = 0 Then objUser.PutEx ADS_PROPERTY_CLEAR, "facsimileTelephoneNumber", 0 ' @@NUR WENN {Fax} LEER@@
If Err.Number = 0 Then objUser.Put "facsimileTelephoneNumber", "{Fax}" ' @@NUR WENN {Fax} NICHT LEER@@
If Err.Number = 0 Then objUser.SetInfo
EndUser {Zeile}, "{DN}"

' @@BENUTZER ENDE@@
WScript.Echo "Fertig: " & updatedUsers & " Benutzer aktualisiert, " & failedUsers & " mit Fehlern."
' @@EINSETZEN exit_by_failures.vbs@@
