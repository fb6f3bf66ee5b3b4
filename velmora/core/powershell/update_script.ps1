# Aktualisiert die Benutzer der Liste im Active Directory.
[CmdletBinding(SupportsShouldProcess)]
param()

$Benutzer = @(
# @@BENUTZER@@
)
