If failedUsers = 0 Then WScript.Quit 0
WScript.Quit 1
