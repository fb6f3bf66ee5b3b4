Const ADS_PROPERTY_CLEAR = 1
Const E_ADS_PROPERTY_NOT_FOUND = &H8000500D
' Der Server antwortet nicht mehr (ERROR_DS_SERVER_DOWN): die Verbindung ist verloren.
Const E_SERVER_DOWN = &H8007203A
Const ForAppending = 8
' Was der Plan mit einem Attribut eines Benutzers vorhat.
Const UNTOUCHED = 0
Const TO_CHANGE = 1
Const CHANGED_SINCE_RUN = 2
Dim attributeNames, blanks, dryRun, changeLimit, changeMark, users, userCount, restoring
Dim plannedUsers, plannedCount(6, 2), plannedLines(6, 2), planWords, doneCount(6, 2), doneLines(6, 2), doneWords
Dim changedUsers, unchangedUsers, failedUsers, maybeChangedUsers, notTriedUsers, lostConnection, keptValues, keptUsers
Dim fileSystem, previousBase, previousPath, previousChecked, previousCreated, previousUsers, previousTrouble
' Die Attribute in der Reihenfolge der Spalten der Benutzerliste.
attributeNames = Array("sn", "givenName", "title", "department", "telephoneNumber", "mobile", "facsimileTelephoneNumber")
' Die Arten einer Änderung: ein leerer Wert wird gesetzt, ein Wert geändert, ein Wert gelöscht.
planWords = Array("setzen", "ändern", "löschen")
doneWords = Array("gesetzt", "geändert", "gelöscht")
ReDim users(63)
userCount = 0
restoring = False
plannedUsers = 0
changedUsers = 0
unchangedUsers = 0
failedUsers = 0
maybeChangedUsers = 0
notTriedUsers = 0
lostConnection = ""
keptValues = 0
keptUsers = 0
blanks = ""
Dim code
For code = 1 To 32
    blanks = blanks & Chr(code)
Next

' Mit /probelauf (in jeder Schreibweise, an jeder Stelle) liest, plant und
' meldet das Skript wie sonst, ändert aber nichts und schreibt keine Datei.
' /grenze:N erlaubt, N Benutzer zu ändern. Ohne /probelauf weist es jeden
' anderen Parameter ab, bevor es etwas tut: ein vertippter Probelauf wäre
' sonst echt; eine Grenze, die keine ganze Zahl ist, immer.
dryRun = False
changeLimit = -1
Dim argumentIndex, argument, unknownArgument, refusedArgument
unknownArgument = ""
refusedArgument = ""
For argumentIndex = 0 To WScript.Arguments.Count - 1
    argument = WScript.Arguments(argumentIndex)
    If LCase(argument) = "/probelauf" Then
        dryRun = True
    ElseIf LCase(Left(argument, 8)) <> "/grenze:" Then
        If Len(unknownArgument) = 0 Then unknownArgument = argument
    ElseIf WholeNumber(Mid(argument, 9)) Then
        changeLimit = CLng(Mid(argument, 9))
    ElseIf Len(refusedArgument) = 0 Then
        refusedArgument = argument
    End If
Next
If Len(refusedArgument) = 0 And Not dryRun Then refusedArgument = unknownArgument
If Len(refusedArgument) > 0 Then
    WScript.Echo "Unbekannter Parameter: " & refusedArgument & " (erlaubt sind /probelauf und /grenze:N)"
    WScript.Quit 2
End If
' Im Protokoll, an das mehrere Läufe anhängen, steht vor jeder Änderung eines
' Probelaufs, dass sie nicht gemacht wurde.
changeMark = ""
If dryRun Then changeMark = "Probelauf: "

' Die vorherigen Werte jedes geänderten Attributs kommen in eine Liste neben
' diesem Skript; velmora-cli --nur-aenderungen schreibt aus ihr das Skript,
' das sie zurücksetzt.
Set fileSystem = CreateObject("Scripting.FileSystemObject")
previousBase = fileSystem.BuildPath(fileSystem.GetParentFolderName(WScript.ScriptFullName), _
    fileSystem.GetBaseName(WScript.ScriptFullName) & "-vorher-" & TimeStamp(Now))
previousPath = previousBase & ".csv"
previousChecked = False
previousCreated = False
previousUsers = 0
previousTrouble = ""

Function TimeStamp(moment)
    TimeStamp = Year(moment) & TwoDigits(Month(moment)) & TwoDigits(Day(moment)) & "-" & _
        TwoDigits(Hour(moment)) & TwoDigits(Minute(moment)) & TwoDigits(Second(moment))
End Function

Function TwoDigits(number)
    TwoDigits = Right("0" & number, 2)
End Function

' Eine Anzahl mit ihrem Wort in Einzahl oder Mehrzahl: "1 Wert", "3 Werte".
Function Counted(number, one, many)
    If number = 1 Then
        Counted = "1 " & one
    Else
        Counted = number & " " & many
    End If
End Function

' Ob der Text eine ganze Zahl von 0 bis 2147483647 ist, nur Ziffern.
Function WholeNumber(text)
    Dim i
    WholeNumber = Len(text) > 0 And Len(text) <= 10
    For i = 1 To Len(text)
        If InStr("0123456789", Mid(text, i, 1)) = 0 Then WholeNumber = False
    Next
    If WholeNumber Then WholeNumber = CDbl(text) <= 2147483647
End Function

' Gleich nur Zeichen für Zeichen: Groß- und Kleinschreibung und Leerzeichen
' zählen (der Operator = vergleicht nach Sprache).
Function Same(a, b)
    Same = (Len(a) = Len(b)) And (StrComp(a, b, vbBinaryCompare) = 0)
End Function

' Ob die Liste der vorherigen Werte den Wert in Anführungszeichen so hält,
' dass er genau so zurückgelesen wird: ohne Zeilenumbruch, ohne die Folge ";
' (sie beendet das Feld) und ohne Leer- oder Steuerzeichen am Anfang (sie
' fallen weg).
Function Carried(value)
    Carried = InStr(value, vbCr) = 0 And InStr(value, vbLf) = 0 And InStr(value, Chr(0)) = 0 And _
        InStr(value, """;") = 0
    If Len(value) > 0 Then
        If InStr(blanks, Left(value, 1)) > 0 Then Carried = False
    End If
End Function

' Die Namen mit einem weiteren, durch Komma getrennt.
Function WithName(names, name)
    WithName = name
    If Len(names) > 0 Then WithName = names & ", " & name
End Function

' Ein Benutzer der Liste und was der Lauf mit ihm vorhat.
Class ListUser
    ' Seine Zeile in der Liste, sein Distinguished Name, wie die Liste ihn
    ' hält, und sein ADsPath.
    Public listLine
    Public dn
    Public adsPath
    ' Je Attribut in der Reihenfolge von attributeNames der Wert, den es
    ' bekommt, und der, den es noch haben muss, damit es ihn bekommt; Null:
    ' bleibt, wie es ist, bzw. gleich, was es hat.
    Public targets
    Public expected
    ' Warum er nicht geändert wird; leer, solange nichts dagegen spricht.
    Public refusal
    ' Ein Benutzer auf mehreren Zeilen zählt nur auf seiner ersten als Fehler.
    Public countsAsFailure
    ' Seine sieben Werte, wie der Lauf sie las, und je Attribut der Plan.
    Public current
    Public plan
End Class

' Die Zeilen der Benutzer notieren sie nur; gelesen, geplant und geändert
' wird erst nach der letzten.
Function NotedUser(listLine, distinguishedName, adsPath, targets, expected, refusal)
    Dim user
    Set user = New ListUser
    user.listLine = listLine
    user.dn = distinguishedName
    user.adsPath = adsPath
    user.targets = targets
    user.expected = expected
    user.refusal = refusal
    If Len(refusal) = 0 And Len(distinguishedName) = 0 Then user.refusal = "kein DN"
    user.countsAsFailure = True
    user.plan = Array(UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED)
    If userCount > UBound(users) Then ReDim Preserve users(2 * userCount)
    Set users(userCount) = user
    userCount = userCount + 1
    Set NotedUser = user
End Function

' Eine Zeile der Benutzerliste: die sieben Werte in der Reihenfolge der Liste.
Sub ChangeUser(listLine, distinguishedName, adsPath, newValues)
    Dim user
    Set user = NotedUser(listLine, distinguishedName, adsPath, newValues, _
        Array(Null, Null, Null, Null, Null, Null, Null), "")
    ' Das Verzeichnis nimmt keinen leeren Nachnamen, und ihn zu löschen, verlöre ihn.
    If Len(user.refusal) = 0 And Len(newValues(0)) = 0 Then user.refusal = "kein Name"
End Sub

' Ein Benutzer einer Liste vorheriger Werte: je Attribut, das der Lauf
' geändert hat, der Wert davor und der, den er schrieb; die übrigen Null.
Sub RestoreUser(listLine, distinguishedName, adsPath, targets, expected)
    NotedUser listLine, distinguishedName, adsPath, targets, expected, ""
    restoring = True
End Sub

' Die Zeilen, die velmora-cli schon abweist (ein Benutzer auf mehreren
' Zeilen, ein zu langer Wert), mit dem Grund.
Sub ReportFailure(listLine, distinguishedName, reason)
    NotedUser listLine, distinguishedName, "", Empty, Empty, reason
End Sub

' Eine weitere Zeile eines Benutzers, der schon als Fehler zählt.
Sub ReportLine(listLine, distinguishedName, reason)
    Dim user
    Set user = NotedUser(listLine, distinguishedName, "", Empty, Empty, reason)
    user.countsAsFailure = False
End Sub

' Der Fehler in Err als Text. Antwortet der Server nicht mehr, hält ihn
' lostConnection, und der Lauf schickt nichts mehr.
Function NotedError()
    Dim number
    number = Err.Number
    NotedError = ErrorText()
    If number = E_SERVER_DOWN Then lostConnection = NotedError
End Function

' Bindet den Benutzer und liest seine sieben Attribute in values; ein nicht
' gesetztes gilt als leer. Der Fehler, leer, wenn keiner.
Function BindAndRead(adsPath, objUser, values)
    Dim i
    On Error Resume Next
    BindAndRead = ""
    Set objUser = GetObject(adsPath)
    For i = 0 To 6
        If Err.Number = 0 Then
            values(i) = ""
            values(i) = objUser.Get(attributeNames(i))
            If Err.Number = E_ADS_PROPERTY_NOT_FOUND Then Err.Clear
        End If
    Next
    If Err.Number <> 0 Then BindAndRead = NotedError()
End Function

' Ein Attribut, das nicht den Zielwert hat: ändern, außer es hat nicht mehr
' den Wert, den der Lauf schrieb, den diese Zeile zurücksetzt; dann hat es
' seitdem jemand anders geändert, und es bleibt.
Function PlanFor(currentValue, expectedValue)
    PlanFor = TO_CHANGE
    If Not IsNull(expectedValue) Then
        If Not Same(currentValue, expectedValue) Then PlanFor = CHANGED_SINCE_RUN
    End If
End Function

' Ob der Plan des Benutzers ein Attribut so vorhat.
Function Planned(user, intent)
    Dim i
    Planned = False
    For i = 0 To 6
        If user.plan(i) = intent Then Planned = True
    Next
End Function

' Warum die Liste der vorherigen Werte die Zeilen des Benutzers nicht so
' hielte, dass sie genau so zurückgelesen werden: sein DN oder ein Wert vor
' einer Änderung (die neuen Werte las velmora-cli schon nach denselben
' Regeln); leer, wenn sie es tut.
Function RecordRefusal(user)
    Dim what, i
    what = ""
    If Not Carried(user.dn) Then what = "der DN"
    For i = 0 To 6
        If Len(what) = 0 And user.plan(i) = TO_CHANGE Then
            If Not Carried(user.current(i)) Then what = "der bisherige Wert von " & attributeNames(i)
        End If
    Next
    RecordRefusal = ""
    If Len(what) > 0 Then RecordRefusal = "nicht geändert: " & what & " lässt sich in der Liste der vorherigen " & _
        "Werte nicht festhalten (Zeilenumbruch, die Folge ""; oder Leer- oder Steuerzeichen am Anfang)"
End Function

' Warum das Konto den Benutzer nicht so ändern darf, wie es der Plan will:
' die Attribute, die das Verzeichnis nicht unter den für das Konto
' schreibbaren nennt (allowedAttributesEffective), oder der Fehler beim Lesen.
' Leer, wenn es darf.
Function RightsRefusal(objUser, plan)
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
        RightsRefusal = NotedError()
        Exit Function
    End If
    If Not IsArray(allowed) Then allowed = Array(allowed)
    writable = ","
    For Each name In allowed
        writable = writable & LCase(name) & ","
    Next
    For i = 0 To 6
        If plan(i) = TO_CHANGE And InStr(writable, "," & LCase(attributeNames(i)) & ",") = 0 Then
            RightsRefusal = WithName(RightsRefusal, attributeNames(i))
        End If
    Next
    If Len(RightsRefusal) > 0 Then RightsRefusal = "nicht geändert: das Konto darf " & RightsRefusal & " nicht schreiben"
End Function

' Die Art einer Änderung: 0 setzen, 1 ändern, 2 löschen.
Function ChangeKind(oldValue, newValue)
    ChangeKind = 1
    If Len(oldValue) = 0 Then ChangeKind = 0
    If Len(newValue) = 0 Then ChangeKind = 2
End Function

' Zählt die Änderungen des Benutzers je Attribut und Art in counts, mit den
' ersten fünf Zeilen jeder Art in lines.
Sub CountChanges(user, counts, lines)
    Dim i, kind
    For i = 0 To 6
        If user.plan(i) = TO_CHANGE Then
            kind = ChangeKind(user.current(i), user.targets(i))
            counts(i, kind) = counts(i, kind) + 1
            If counts(i, kind) <= 5 Then lines(i, kind) = WithName(lines(i, kind), user.listLine)
        End If
    Next
End Sub

Function Further(number)
    Further = ""
    If number > 0 Then Further = " und " & number & " weitere"
End Function

' Eine Zeile je Attribut mit Änderungen, die Zahl jeder Art, mit lines ihre
' ersten fünf Zeilen: title: 3 setzen (Zeile 2, 5, 9), 60 ändern (Zeile 3,
' 4, 6, 7, 8 und 55 weitere)
Sub EchoCounts(counts, words, lines)
    Dim i, kind, text
    For i = 0 To 6
        text = ""
        For kind = 0 To 2
            If counts(i, kind) > 0 Then
                text = WithName(text, counts(i, kind) & " " & words(kind))
                If IsArray(lines) Then text = text & " (Zeile " & lines(i, kind) & Further(counts(i, kind) - 5) & ")"
            End If
        Next
        If Len(text) > 0 Then WScript.Echo attributeNames(i) & ": " & text
    Next
End Sub

' Liest den Benutzer und plant seine Änderung, je Attribut mit Zielwert:
' nichts, wenn es ihn schon hat (genau: Groß- und Kleinschreibung und
' Leerzeichen zählen), sonst nach PlanFor. Prüft, was die Änderung
' verhindert, bevor er zu den geplanten zählt.
Sub PlanUser(user)
    Dim objUser, values(6), plan(6), i
    If Len(user.refusal) > 0 Then Exit Sub
    user.refusal = BindAndRead(user.adsPath, objUser, values)
    If Len(user.refusal) > 0 Then Exit Sub
    For i = 0 To 6
        plan(i) = UNTOUCHED
        If Not IsNull(user.targets(i)) Then
            If Not Same(values(i), user.targets(i)) Then plan(i) = PlanFor(values(i), user.expected(i))
        End If
    Next
    user.current = values
    user.plan = plan
    If Not Planned(user, TO_CHANGE) Then Exit Sub
    user.refusal = RecordRefusal(user)
    If Len(user.refusal) = 0 Then user.refusal = RightsRefusal(objUser, plan)
    If Len(user.refusal) > 0 Then Exit Sub
    plannedUsers = plannedUsers + 1
    CountChanges user, plannedCount, plannedLines
End Sub

' Liest jeden Benutzer und plant jede Änderung, bevor eine geschieht. Geht
' die Verbindung dabei verloren, endet der Lauf, ohne etwas zu ändern.
Sub PlanChanges()
    Dim i
    For i = 0 To userCount - 1
        PlanUser users(i)
        If Len(lostConnection) > 0 Then
            WScript.Echo "Lesen aus dem Verzeichnis nicht möglich: " & lostConnection
            WScript.Echo "Nichts geändert."
            WScript.Quit 2
        End If
    Next
End Sub

' Wie viele Benutzer der Lauf ändern darf: /grenze:N, sonst bei einer
' Benutzerliste ein Zehntel ihrer Zeilen, mindestens 25; der Weg zurück
' alle.
Function Allowed()
    Allowed = changeLimit
    If Allowed >= 0 Then Exit Function
    Allowed = userCount
    If restoring Then Exit Function
    Allowed = userCount \ 10
    If Allowed < 25 Then Allowed = 25
End Function

Function OverBudget()
    OverBudget = plannedUsers > Allowed()
End Function

Function BudgetText()
    BudgetText = plannedUsers & " Benutzer würden geändert, erlaubt sind " & Allowed() & " (/grenze)."
End Function

' Eine Liste, die viel mehr Benutzer ändern würde als sonst eine Nacht, ist
' ein verdorbener Export: der Lauf ändert dann keinen.
Sub StopOverBudget()
    WScript.Echo "Zu viele Änderungen: " & BudgetText()
    EchoCounts plannedCount, planWords, plannedLines
    WScript.Echo "Nichts geändert."
    WScript.Quit 4
End Sub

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
        If Err.Number = 0 Then previousFile.WriteLine "DN;Attribut;Vorher;Geschrieben"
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

Function PreviousListFailure()
    PreviousListFailure = "nicht geändert: die Liste der vorherigen Werte " & previousPath & " " & previousTrouble
End Function

Function Quoted(value)
    Quoted = """" & value & """"
End Function

' Hält die vorherigen Werte des Benutzers fest, bevor er geändert wird: eine
' Zeile je Attribut, das sich ändert, mit dem DN, dem Attribut, dem Wert
' davor und dem neuen, jede Zelle in Anführungszeichen. Die Zeilen sind in
' der Datei, wenn die Funktion zurückkehrt (die Datei wird dafür jedes Mal
' geöffnet und geschlossen). Scheitert sie, wird kein Benutzer mehr geändert.
Function KeptPrevious(user)
    Dim previousFile, rows, i
    On Error Resume Next
    rows = ""
    For i = 0 To 6
        If user.plan(i) = TO_CHANGE Then
            If Len(rows) > 0 Then rows = rows & vbCrLf
            rows = rows & Quoted(user.dn) & ";" & Quoted(attributeNames(i)) & ";" & Quoted(user.current(i)) & ";" & _
                Quoted(user.targets(i))
        End If
    Next
    Set previousFile = fileSystem.OpenTextFile(previousPath, ForAppending, False, -1)
    If Err.Number = 0 Then previousFile.WriteLine rows
    If Err.Number = 0 Then previousFile.Close
    If Err.Number = 0 Then
        previousUsers = previousUsers + 1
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
    If previousUsers = 0 Then
        fileSystem.DeleteFile previousPath
    Else
        WScript.Echo "Vorherige Werte: " & previousPath
    End If
End Sub

' Die Attribute, deren Werte nicht mehr genau die sind, die der Plan las;
' leer, wenn keines.
Function ChangedSinceRead(user, values)
    Dim i
    ChangedSinceRead = ""
    For i = 0 To 6
        If Not Same(values(i), user.current(i)) Then ChangedSinceRead = WithName(ChangedSinceRead, attributeNames(i))
    Next
    If Len(ChangedSinceRead) > 0 Then ChangedSinceRead = "seit dem Lesen im Verzeichnis geändert: " & ChangedSinceRead
End Function

' Schreibt die geplanten Änderungen mit einem SetInfo. Der Fehler, leer,
' wenn keiner.
Function Written(objUser, user)
    Dim i
    On Error Resume Next
    For i = 0 To 6
        If user.plan(i) = TO_CHANGE And Err.Number = 0 Then
            If Len(user.targets(i)) = 0 Then
                objUser.PutEx ADS_PROPERTY_CLEAR, attributeNames(i), 0
            Else
                objUser.Put attributeNames(i), user.targets(i)
            End If
        End If
    Next
    If Err.Number = 0 Then objUser.SetInfo
    Written = ""
    If Err.Number <> 0 Then Written = NotedError()
End Function

' Meldet den Benutzer als nicht geändert.
Sub Fail(user, reason)
    If user.countsAsFailure Then failedUsers = failedUsers + 1
    EchoFailure user.listLine, user.dn, reason
End Sub

' Ändert den Benutzer, wie geplant: bindet ihn neu und liest ihn gleich vor
' der Änderung noch einmal, genau verglichen mit dem, was der Plan las (das
' Verzeichnis selbst sieht über Groß- und Kleinschreibung hinweg), hält seine
' vorherigen Werte fest und schreibt. Ob er geändert ist; meldet, warum nicht.
Function Applied(user)
    Dim objUser, values(6), reason
    Applied = False
    reason = BindAndRead(user.adsPath, objUser, values)
    If Len(lostConnection) > 0 Then
        notTriedUsers = notTriedUsers + 1
        Exit Function
    End If
    If Len(reason) = 0 Then reason = ChangedSinceRead(user, values)
    If Len(reason) = 0 Then
        If Not KeptPrevious(user) Then reason = PreviousListFailure()
    End If
    If Len(reason) = 0 Then reason = Written(objUser, user)
    If Len(lostConnection) > 0 Then
        ' Ohne Antwort ist die Änderung vielleicht geschehen; ihre Zeilen bleiben.
        maybeChangedUsers = maybeChangedUsers + 1
        EchoFailure user.listLine, user.dn, "keine Antwort (" & lostConnection & _
            "); vielleicht geändert, die vorherigen Werte stehen in der Liste"
    ElseIf Len(reason) > 0 Then
        Fail user, reason
    End If
    Applied = Len(reason) = 0
End Function

' Nennt jedes Attribut, das seit dem Lauf, den die Zeile zurücksetzt, jemand
' anders geändert hat, mit dem Wert, den es behält.
Sub EchoKept(user)
    Dim i
    If Not Planned(user, CHANGED_SINCE_RUN) Then Exit Sub
    keptUsers = keptUsers + 1
    For i = 0 To 6
        If user.plan(i) = CHANGED_SINCE_RUN Then
            keptValues = keptValues + 1
            WScript.Echo "Zeile " & user.listLine & " (" & user.dn & "): " & attributeNames(i) & _
                " seit dem Lauf geändert, bleibt """ & user.current(i) & """"
        End If
    Next
End Sub

' Nennt jedes geänderte Attribut mit dem Wert davor und dem neuen.
Sub EchoChanges(user)
    Dim i
    changedUsers = changedUsers + 1
    CountChanges user, doneCount, doneLines
    For i = 0 To 6
        If user.plan(i) = TO_CHANGE Then WScript.Echo changeMark & "Zeile " & user.listLine & " (" & user.dn & "): " & _
            attributeNames(i) & " """ & user.current(i) & """ -> """ & user.targets(i) & """"
    Next
End Sub

' Ändert den Benutzer, wie geplant, oder meldet, warum nicht; nach einer
' verlorenen Verbindung wird er nicht mehr versucht. Ein Probelauf lässt das
' Festhalten und das Ändern aus.
Sub ApplyUser(user)
    EchoKept user
    If Len(user.refusal) > 0 Then
        Fail user, user.refusal
    ElseIf Not Planned(user, TO_CHANGE) Then
        unchangedUsers = unchangedUsers + 1
    ElseIf Len(lostConnection) > 0 Then
        notTriedUsers = notTriedUsers + 1
    ElseIf Not PreviousListReady() Then
        Fail user, PreviousListFailure()
    ElseIf dryRun Then
        EchoChanges user
    ElseIf Applied(user) Then
        EchoChanges user
    End If
End Sub

Sub ApplyChanges()
    Dim i
    For i = 0 To userCount - 1
        ApplyUser users(i)
    Next
End Sub

' Die Zeilen vor der letzten: die Liste der vorherigen Werte, je Attribut,
' was geändert wurde (im Probelauf: würde, mit den Zeilen), die belassenen
' Werte, eine verlorene Verbindung oder, im Probelauf, dass ein echter Lauf
' anhielte; dann die letzte Zeile.
Sub ReportRun()
    ClosePreviousList
    If dryRun Then
        EchoCounts doneCount, planWords, doneLines
    Else
        EchoCounts doneCount, doneWords, Empty
    End If
    If keptValues > 0 Then
        WScript.Echo "Seit dem Lauf geändert und belassen: " & Counted(keptValues, "Wert", "Werte") & " bei " & _
            Counted(keptUsers, "Benutzer", "Benutzern") & "."
    End If
    If dryRun And OverBudget() Then WScript.Echo "Ein echter Lauf hielte an: " & BudgetText()
    If Len(lostConnection) > 0 Then
        WScript.Echo "Verbindung zum Verzeichnis verloren (" & lostConnection & "): " & notTriedUsers & _
            " Benutzer nicht versucht."
        WScript.Echo "Abgebrochen: " & changedUsers & " Benutzer geändert, " & maybeChangedUsers & _
            " vielleicht geändert, " & notTriedUsers & " nicht versucht, " & unchangedUsers & " unverändert, " & _
            failedUsers & " mit Fehlern."
    ElseIf dryRun Then
        WScript.Echo "Probelauf: " & changedUsers & " Benutzer würden geändert, " & unchangedUsers & " unverändert, " & _
            failedUsers & " mit Fehlern."
    Else
        WScript.Echo "Fertig: " & changedUsers & " Benutzer geändert, " & unchangedUsers & " unverändert, " & _
            failedUsers & " mit Fehlern."
    End If
End Sub
' @@EINSETZEN failure_report.vbs@@
' @@BENUTZER@@
ChangeUser {Zeile}, "{DN}", "LDAP://{DN im ADsPath}", Array("{Name}", "{Vorname}", "{Titel}", "{Abteilung}", "{Telefon}", "{Mobil}", "{Fax}")
' @@BENUTZER ENDE@@
' Erst jeden Benutzer lesen und jede Änderung planen, dann ändern, nur was
' die Grenze erlaubt, dann melden.
PlanChanges
If OverBudget() And Not dryRun Then StopOverBudget
ApplyChanges
ReportRun
If Len(lostConnection) > 0 Then WScript.Quit 3
If OverBudget() Then WScript.Quit 4
' @@EINSETZEN exit_by_failures.vbs@@
