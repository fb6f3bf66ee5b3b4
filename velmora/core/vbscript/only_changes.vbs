Const ADS_PROPERTY_CLEAR = 1
Const E_ADS_PROPERTY_NOT_FOUND = &H8000500D
Const ForAppending = 8
Dim attributeNames, blanks, dryRun, changeMark, changedUsers, unchangedUsers, failedUsers
Dim fileSystem, previousBase, previousPath, previousChecked, previousCreated, previousRows, previousTrouble
' Die Attribute in der Reihenfolge der Spalten der Benutzerliste.
attributeNames = Array("sn", "givenName", "title", "department", "telephoneNumber", "mobile", "facsimileTelephoneNumber")
changedUsers = 0
unchangedUsers = 0
failedUsers = 0
blanks = ""
Dim code
For code = 1 To 32
    blanks = blanks & Chr(code)
Next

' Mit /probelauf (in jeder Schreibweise, an jeder Stelle) liest und meldet das
' Skript wie sonst, ändert aber nichts und schreibt keine Datei. Ohne
' /probelauf weist es jeden Parameter ab, bevor es etwas tut: ein vertippter
' Probelauf wäre sonst echt.
dryRun = False
Dim argumentIndex, unknownArgument
unknownArgument = ""
For argumentIndex = 0 To WScript.Arguments.Count - 1
    If LCase(WScript.Arguments(argumentIndex)) = "/probelauf" Then
        dryRun = True
    ElseIf Len(unknownArgument) = 0 Then
        unknownArgument = WScript.Arguments(argumentIndex)
    End If
Next
If Not dryRun And Len(unknownArgument) > 0 Then
    WScript.Echo "Unbekannter Parameter: " & unknownArgument & " (erlaubt ist nur /probelauf)"
    WScript.Quit 2
End If
' Im Protokoll, an das mehrere Läufe anhängen, steht vor jeder Änderung eines
' Probelaufs, dass sie nicht gemacht wurde.
changeMark = ""
If dryRun Then changeMark = "Probelauf: "

' Die vorherigen Werte jedes geänderten Benutzers kommen in eine Benutzerliste
' neben diesem Skript; velmora-cli --nur-aenderungen schreibt aus ihr das
' Skript, das sie zurücksetzt.
Set fileSystem = CreateObject("Scripting.FileSystemObject")
previousBase = fileSystem.BuildPath(fileSystem.GetParentFolderName(WScript.ScriptFullName), _
    fileSystem.GetBaseName(WScript.ScriptFullName) & "-vorher-" & TimeStamp(Now))
previousPath = previousBase & ".csv"
previousChecked = False
previousCreated = False
previousRows = 0
previousTrouble = ""

Function TimeStamp(moment)
    TimeStamp = Year(moment) & TwoDigits(Month(moment)) & TwoDigits(Day(moment)) & "-" & _
        TwoDigits(Hour(moment)) & TwoDigits(Minute(moment)) & TwoDigits(Second(moment))
End Function

Function TwoDigits(number)
    TwoDigits = Right("0" & number, 2)
End Function

' Gleich nur Zeichen für Zeichen: Groß- und Kleinschreibung und Leerzeichen
' zählen (der Operator = vergleicht nach Sprache).
Function Same(a, b)
    Same = (Len(a) = Len(b)) And (StrComp(a, b, vbBinaryCompare) = 0)
End Function

' Ob die Benutzerliste den Wert in Anführungszeichen so hält, dass er genau so
' zurückgelesen wird: ohne Zeilenumbruch, ohne die Folge "; (sie beendet das
' Feld) und ohne Leer- oder Steuerzeichen am Anfang (sie fallen weg).
Function Carried(value)
    Carried = InStr(value, vbCr) = 0 And InStr(value, vbLf) = 0 And InStr(value, Chr(0)) = 0 And _
        InStr(value, """;") = 0
    If Len(value) > 0 Then
        If InStr(blanks, Left(value, 1)) > 0 Then Carried = False
    End If
End Function

' Warum das Konto den Benutzer nicht so ändern darf, wie es die Liste will:
' die geänderten Attribute, die das Verzeichnis nicht unter den für das Konto
' schreibbaren nennt (allowedAttributesEffective), oder der Fehler beim Lesen.
' Leer, wenn es darf.
Function RightsRefusal(objUser, differs)
    Dim allowed, writable, name, i
    On Error Resume Next
    RightsRefusal = ""
    objUser.GetInfoEx Array("allowedAttributesEffective"), 0
    If Err.Number = 0 Then allowed = objUser.Get("allowedAttributesEffective")
    ' Nicht gesetzt: das Konto darf keines schreiben.
    If Err.Number = E_ADS_PROPERTY_NOT_FOUND Then
        Err.Clear
        allowed = Array()
    End If
    If Err.Number <> 0 Then
        RightsRefusal = ErrorText()
        Exit Function
    End If
    If Not IsArray(allowed) Then allowed = Array(allowed)
    writable = ","
    For Each name In allowed
        writable = writable & LCase(name) & ","
    Next
    For i = 0 To 6
        If differs(i) And InStr(writable, "," & LCase(attributeNames(i)) & ",") = 0 Then
            If Len(RightsRefusal) > 0 Then RightsRefusal = RightsRefusal & ", "
            RightsRefusal = RightsRefusal & attributeNames(i)
        End If
    Next
    If Len(RightsRefusal) > 0 Then RightsRefusal = "nicht geändert: das Konto darf " & RightsRefusal & " nicht schreiben"
End Function

' Legt die Liste der vorherigen Werte an, bevor der erste Benutzer geändert
' wird; ohne sie wird keiner geändert. Eine Datei dieses Namens bleibt, wie
' sie ist: ist der Name vergeben (ein Lauf in derselben Sekunde), nimmt sie den
' nächsten freien mit -2, -3 usw. Ein Probelauf legt sie ebenso an, um zu
' sehen, dass es geht, und löscht sie gleich wieder.
Function PreviousListReady()
    Dim previousFile, number
    On Error Resume Next
    If Not previousChecked Then
        previousChecked = True
        For number = 1 To 100
            previousPath = previousBase & ".csv"
            If number > 1 Then previousPath = previousBase & "-" & number & ".csv"
            Err.Clear
            Set previousFile = fileSystem.CreateTextFile(previousPath, False, True)
            If Err.Number = 0 Then Exit For
            If Not fileSystem.FileExists(previousPath) And Not fileSystem.FolderExists(previousPath) Then Exit For
        Next
        If Err.Number = 0 Then previousFile.WriteLine "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN"
        If Err.Number = 0 Then previousFile.Close
        If Err.Number = 0 Then
            previousCreated = Not dryRun
            If dryRun Then fileSystem.DeleteFile previousPath
        Else
            previousTrouble = "lässt sich nicht anlegen: " & ErrorText()
        End If
    End If
    PreviousListReady = Len(previousTrouble) = 0
End Function

' Hält die Werte eines Benutzers von vor der Änderung fest, jede Zelle in
' Anführungszeichen, bevor er geändert wird: die Zeile ist in der Datei, wenn
' die Funktion zurückkehrt (die Datei wird dafür jedes Mal geöffnet und
' geschlossen). Scheitert sie, wird kein Benutzer mehr geändert.
Function KeptPrevious(distinguishedName, oldValues)
    Dim previousFile, row, i
    On Error Resume Next
    row = ""
    For i = 0 To 6
        row = row & """" & oldValues(i) & """;"
    Next
    Set previousFile = fileSystem.OpenTextFile(previousPath, ForAppending, False, -1)
    If Err.Number = 0 Then previousFile.WriteLine row & """"";""" & distinguishedName & """"
    If Err.Number = 0 Then previousFile.Close
    If Err.Number = 0 Then
        previousRows = previousRows + 1
    Else
        previousTrouble = "lässt sich nicht weiterschreiben: " & ErrorText()
    End If
    KeptPrevious = Len(previousTrouble) = 0
End Function

' Nennt die Liste der vorherigen Werte; hält sie keinen Benutzer, wird sie
' wieder gelöscht.
Sub ClosePreviousList()
    On Error Resume Next
    If Not previousCreated Then Exit Sub
    If previousRows = 0 Then
        fileSystem.DeleteFile previousPath
    Else
        WScript.Echo "Vorherige Werte: " & previousPath
    End If
End Sub

' Ein Benutzer der Liste: seine Zeile in der Liste, sein Distinguished Name, wie
' die Liste ihn hält, sein ADsPath und seine sieben Werte in der Reihenfolge
' der Liste. Liest die Attribute, schreibt nur die, die sich unterscheiden,
' mit einem SetInfo, und nennt jedes geänderte Attribut. Nach einem Fehler
' ändert es an ihm nichts mehr. Ein Probelauf prüft alles wie ein echter Lauf
' und lässt nur das Festhalten und das Ändern aus.
Sub ChangeUser(listLine, distinguishedName, adsPath, newValues)
    Dim objUser, oldValues(6), differs(6), anyDifference, refusal, i
    On Error Resume Next
    If Len(distinguishedName) = 0 Then
        ReportFailure listLine, distinguishedName, "kein DN"
        Exit Sub
    End If
    ' Das Verzeichnis nimmt keinen leeren Nachnamen, und ihn zu löschen, verlöre ihn.
    If Len(newValues(0)) = 0 Then
        ReportFailure listLine, distinguishedName, "kein Name"
        Exit Sub
    End If
    Set objUser = GetObject(adsPath)
    If Err.Number <> 0 Then
        ReportFailure listLine, distinguishedName, ErrorText()
        Exit Sub
    End If
    anyDifference = False
    For i = 0 To 6
        oldValues(i) = ""
        oldValues(i) = objUser.Get(attributeNames(i))
        ' Nicht gesetzt: gleich einer leeren Zelle.
        If Err.Number = E_ADS_PROPERTY_NOT_FOUND Then Err.Clear
        If Err.Number <> 0 Then
            ReportFailure listLine, distinguishedName, ErrorText()
            Exit Sub
        End If
        differs(i) = Not Same(oldValues(i), newValues(i))
        If differs(i) Then anyDifference = True
    Next
    If Not anyDifference Then
        unchangedUsers = unchangedUsers + 1
        Exit Sub
    End If
    For i = 0 To 6
        If Not Carried(oldValues(i)) Then
            ReportFailure listLine, distinguishedName, "nicht geändert: der bisherige Wert von " & attributeNames(i) & _
                " lässt sich in der Liste der vorherigen Werte nicht festhalten (Zeilenumbruch, die Folge ""; " & _
                "oder Leer- oder Steuerzeichen am Anfang)"
            Exit Sub
        End If
    Next
    refusal = RightsRefusal(objUser, differs)
    If Len(refusal) > 0 Then
        ReportFailure listLine, distinguishedName, refusal
        Exit Sub
    End If
    If Not PreviousListReady() Then
        ReportFailure listLine, distinguishedName, "nicht geändert: die Liste der vorherigen Werte " & previousPath & _
            " " & previousTrouble
        Exit Sub
    End If
    If Not dryRun Then
        If Not KeptPrevious(distinguishedName, oldValues) Then
            ReportFailure listLine, distinguishedName, "nicht geändert: die Liste der vorherigen Werte " & previousPath & _
                " " & previousTrouble
            Exit Sub
        End If
        For i = 0 To 6
            If differs(i) And Err.Number = 0 Then
                If Len(newValues(i)) = 0 Then
                    objUser.PutEx ADS_PROPERTY_CLEAR, attributeNames(i), 0
                Else
                    objUser.Put attributeNames(i), newValues(i)
                End If
            End If
        Next
        If Err.Number = 0 Then objUser.SetInfo
        ' Seine Zeile in der Liste der vorherigen Werte bleibt: sie zurückzusetzen ändert nichts.
        If Err.Number <> 0 Then
            ReportFailure listLine, distinguishedName, ErrorText()
            Exit Sub
        End If
    End If
    changedUsers = changedUsers + 1
    For i = 0 To 6
        If differs(i) Then WScript.Echo changeMark & "Zeile " & listLine & " (" & distinguishedName & "): " & _
            attributeNames(i) & " """ & oldValues(i) & """ -> """ & newValues(i) & """"
    Next
End Sub
' @@EINSETZEN failure_report.vbs@@
' @@BENUTZER@@
ChangeUser {Zeile}, "{DN}", "LDAP://{DN im ADsPath}", Array("{Name}", "{Vorname}", "{Titel}", "{Abteilung}", "{Telefon}", "{Mobil}", "{Fax}")
' @@BENUTZER ENDE@@
ClosePreviousList
If dryRun Then
    WScript.Echo "Probelauf: " & changedUsers & " Benutzer würden geändert, " & unchangedUsers & " unverändert, " & _
        failedUsers & " mit Fehlern."
Else
    WScript.Echo "Fertig: " & changedUsers & " Benutzer geändert, " & unchangedUsers & " unverändert, " & _
        failedUsers & " mit Fehlern."
End If
' @@EINSETZEN exit_by_failures.vbs@@
