Const ADS_PROPERTY_CLEAR = 1
' @@BENUTZER@@
Set objUser = GetObject("LDAP://{DN im ADsPath}")
wscript.echo "{Vorname} {Name}"
objUser.PutEx ADS_PROPERTY_CLEAR, "givenname", 0 ' @@NUR WENN {Vorname} LEER@@
objUser.Put "givenName", "{Vorname}" ' @@NUR WENN {Vorname} NICHT LEER@@
objUser.Put "sn", "{Name}"
objUser.PutEx ADS_PROPERTY_CLEAR, "title", 0 ' @@NUR WENN {Titel} LEER@@
objUser.Put "title", "{Titel}" ' @@NUR WENN {Titel} NICHT LEER@@
objUser.PutEx ADS_PROPERTY_CLEAR, "department", 0 ' @@NUR WENN {Abteilung} LEER@@
objUser.Put "Department", "{Abteilung}" ' @@NUR WENN {Abteilung} NICHT LEER@@
objUser.PutEx ADS_PROPERTY_CLEAR, "TelephoneNumber", 0 ' @@NUR WENN {Telefon} LEER@@
objUser.Put "telephoneNumber", "{Telefon}" ' @@NUR WENN {Telefon} NICHT LEER@@
objUser.PutEx ADS_PROPERTY_CLEAR, "mobile", 0 ' @@NUR WENN {Mobil} LEER@@
objUser.Put "mobile", "{Mobil}" ' @@NUR WENN {Mobil} NICHT LEER@@
objUser.PutEx ADS_PROPERTY_CLEAR, "facsimileTelephoneNumber", 0 ' @@NUR WENN {Fax} LEER@@
objUser.Put "facsimileTelephoneNumber", "{Fax}" ' @@NUR WENN {Fax} NICHT LEER@@
objUser.SetInfo

' @@BENUTZER ENDE@@
