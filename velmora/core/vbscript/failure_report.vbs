' Meldet eine Zeile eines Benutzers, der nicht aktualisiert wurde, mit
' seiner Zeile in der Benutzerliste, seinem Distinguished Name und dem Grund.
Sub EchoFailure(listLine, distinguishedName, reason)
    WScript.Echo "Fehler in Zeile " & listLine & " (" & distinguishedName & "): " & reason
End Sub

' Der Fehler in Err: seine Beschreibung auf einer Zeile und seine Nummer.
Function ErrorText()
    ErrorText = Trim(Replace(Replace(Err.Description, vbCr, " "), vbLf, " "))
    If Len(ErrorText) = 0 Then ErrorText = "Unbekannter Fehler."
    ErrorText = ErrorText & " (0x" & Right("0000000" & Hex(Err.Number), 8) & ")"
End Function

