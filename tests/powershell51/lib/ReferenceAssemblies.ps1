# What Windows PowerShell 5.1 on .NET Framework 4.8 offers a script: the
# framework's reference assemblies and the 5.1 automation API, read as
# metadata (MetadataLoadContext), never loaded to run. Type names are resolved
# the way 5.1 resolves them: its accelerators, then the name as written, then
# with "System." before it, then under each `using namespace`.

# The NuGet packages (restored by scripts/setup.sh into one folder).
$script:Net48Package = 'microsoft.netframework.referenceassemblies.net48/1.0.3/build/.NETFramework/v4.8'
$script:AutomationPackage = 'powershellstandard.library/5.1.1/lib/net452/System.Management.Automation.dll'
$script:MetadataLoadContextPackage = 'system.reflection.metadataloadcontext/10.0.12/lib'

# Windows PowerShell 5.1's type accelerators, as its help lists them
# (https://learn.microsoft.com/powershell/module/microsoft.powershell.core/about/about_type_accelerators?view=powershell-5.1),
# and [ordered], which its parser takes before a hashtable. PowerShell 7's
# additions ([short], [ushort], [uint], [ulong], [semver], ...) are not here,
# so 5.1 would look them up as type names and not find them.
$script:Accelerators51 = @{
    adsi = 'System.DirectoryServices.DirectoryEntry'; adsisearcher = 'System.DirectoryServices.DirectorySearcher'
    Alias = 'System.Management.Automation.AliasAttribute'
    AllowEmptyCollection = 'System.Management.Automation.AllowEmptyCollectionAttribute'
    AllowEmptyString = 'System.Management.Automation.AllowEmptyStringAttribute'
    AllowNull = 'System.Management.Automation.AllowNullAttribute'
    ArgumentCompleter = 'System.Management.Automation.ArgumentCompleterAttribute'
    array = 'System.Array'; bigint = 'System.Numerics.BigInteger'; bool = 'System.Boolean'; byte = 'System.Byte'
    char = 'System.Char'
    cimclass = 'Microsoft.Management.Infrastructure.CimClass'
    cimconverter = 'Microsoft.Management.Infrastructure.CimConverter'
    ciminstance = 'Microsoft.Management.Infrastructure.CimInstance'
    CimSession = 'Microsoft.Management.Infrastructure.CimSession'
    cimtype = 'Microsoft.Management.Infrastructure.CimType'
    CmdletBinding = 'System.Management.Automation.CmdletBindingAttribute'
    cultureinfo = 'System.Globalization.CultureInfo'; datetime = 'System.DateTime'; decimal = 'System.Decimal'
    double = 'System.Double'
    DscLocalConfigurationManager = 'System.Management.Automation.DscLocalConfigurationManagerAttribute'
    DscProperty = 'System.Management.Automation.DscPropertyAttribute'
    DscResource = 'System.Management.Automation.DscResourceAttribute'
    float = 'System.Single'; guid = 'System.Guid'; hashtable = 'System.Collections.Hashtable'
    initialsessionstate = 'System.Management.Automation.Runspaces.InitialSessionState'
    int = 'System.Int32'; int16 = 'System.Int16'; int32 = 'System.Int32'; int64 = 'System.Int64'
    ipaddress = 'System.Net.IPAddress'; IPEndpoint = 'System.Net.IPEndPoint'; long = 'System.Int64'
    mailaddress = 'System.Net.Mail.MailAddress'
    NullString = 'System.Management.Automation.Language.NullString'
    ObjectSecurity = 'System.Security.AccessControl.ObjectSecurity'
    OutputType = 'System.Management.Automation.OutputTypeAttribute'
    Parameter = 'System.Management.Automation.ParameterAttribute'
    PhysicalAddress = 'System.Net.NetworkInformation.PhysicalAddress'
    powershell = 'System.Management.Automation.PowerShell'
    psaliasproperty = 'System.Management.Automation.PSAliasProperty'
    pscredential = 'System.Management.Automation.PSCredential'
    pscustomobject = 'System.Management.Automation.PSObject'
    PSDefaultValue = 'System.Management.Automation.PSDefaultValueAttribute'
    pslistmodifier = 'System.Management.Automation.PSListModifier'
    psmoduleinfo = 'System.Management.Automation.PSModuleInfo'
    psnoteproperty = 'System.Management.Automation.PSNoteProperty'
    psobject = 'System.Management.Automation.PSObject'
    psprimitivedictionary = 'System.Management.Automation.PSPrimitiveDictionary'
    psscriptmethod = 'System.Management.Automation.PSScriptMethod'
    psscriptproperty = 'System.Management.Automation.PSScriptProperty'
    PSTypeNameAttribute = 'System.Management.Automation.PSTypeNameAttribute'
    psvariable = 'System.Management.Automation.PSVariable'
    psvariableproperty = 'System.Management.Automation.PSVariableProperty'
    ref = 'System.Management.Automation.PSReference'; regex = 'System.Text.RegularExpressions.Regex'
    runspace = 'System.Management.Automation.Runspaces.Runspace'
    runspacefactory = 'System.Management.Automation.Runspaces.RunspaceFactory'
    sbyte = 'System.SByte'; scriptblock = 'System.Management.Automation.ScriptBlock'
    securestring = 'System.Security.SecureString'; single = 'System.Single'; string = 'System.String'
    SupportsWildcards = 'System.Management.Automation.SupportsWildcardsAttribute'
    switch = 'System.Management.Automation.SwitchParameter'; timespan = 'System.TimeSpan'; type = 'System.Type'
    uint16 = 'System.UInt16'; uint32 = 'System.UInt32'; uint64 = 'System.UInt64'; uri = 'System.Uri'
    ValidateCount = 'System.Management.Automation.ValidateCountAttribute'
    ValidateDrive = 'System.Management.Automation.ValidateDriveAttribute'
    ValidateLength = 'System.Management.Automation.ValidateLengthAttribute'
    ValidateNotNull = 'System.Management.Automation.ValidateNotNullAttribute'
    ValidateNotNullOrEmpty = 'System.Management.Automation.ValidateNotNullOrEmptyAttribute'
    ValidatePattern = 'System.Management.Automation.ValidatePatternAttribute'
    ValidateRange = 'System.Management.Automation.ValidateRangeAttribute'
    ValidateScript = 'System.Management.Automation.ValidateScriptAttribute'
    ValidateSet = 'System.Management.Automation.ValidateSetAttribute'
    ValidateTrustedData = 'System.Management.Automation.ValidateTrustedDataAttribute'
    ValidateUserDrive = 'System.Management.Automation.ValidateUserDriveAttribute'
    version = 'System.Version'; void = 'System.Void'
    WildcardPattern = 'System.Management.Automation.WildcardPattern'
    wmi = 'System.Management.ManagementObject'; wmiclass = 'System.Management.ManagementClass'
    wmisearcher = 'System.Management.ManagementObjectSearcher'
    X500DistinguishedName = 'System.Security.Cryptography.X509Certificates.X500DistinguishedName'
    X509Certificate = 'System.Security.Cryptography.X509Certificates.X509Certificate'
    xml = 'System.Xml.XmlDocument'
    ordered = 'System.Collections.Specialized.OrderedDictionary'
}

function Assert-ReferencePackage {
    # Ends the calling script with exit code 2, naming what is missing, when
    # a package file the check reads is not there.
    param([string] $PackageRoot)
    $missing = @(
        "$PackageRoot/$script:Net48Package/mscorlib.dll"
        "$PackageRoot/$script:AutomationPackage"
        "$PackageRoot/$script:MetadataLoadContextPackage"
    ) | Where-Object { -not (Test-Path -LiteralPath $_) }
    if (@($missing).Count -gt 0) {
        Write-Output "Pakete fehlen (scripts/setup.sh holt sie): $($missing -join ', ')"
        exit 2
    }
}

function Open-ReferenceAssembly {
    # Reads .NET Framework 4.8 and the 5.1 automation API; returns the
    # context every other function here takes.
    param([string] $PackageRoot)
    $libraries = "$PackageRoot/$script:MetadataLoadContextPackage"
    $framework = "net$([Environment]::Version.Major).0"
    $library = if (Test-Path -LiteralPath "$libraries/$framework") { $framework } else { 'netstandard2.0' }
    Add-Type -Path "$libraries/$library/System.Reflection.MetadataLoadContext.dll"

    $net48 = "$PackageRoot/$script:Net48Package"
    $automation = "$PackageRoot/$script:AutomationPackage"
    $assemblyPaths = @((Get-ChildItem -LiteralPath $net48 -Filter *.dll).FullName) + $automation
    $resolverPaths = $assemblyPaths + @((Get-ChildItem -LiteralPath "$net48/Facades" -Filter *.dll).FullName)
    $resolver = [System.Reflection.PathAssemblyResolver]::new([string[]]$resolverPaths)
    $context = [System.Reflection.MetadataLoadContext]::new($resolver, 'mscorlib')

    # Every public type by its full name, case-insensitive as PowerShell's
    # type names are.
    $types = @{}
    $assemblies = @{}
    foreach ($path in $assemblyPaths) {
        try {
            $assembly = $context.LoadFromAssemblyPath($path)
        }
        catch {
            # two images beside the reference assemblies are no assemblies:
            # one native, one a module without an assembly manifest
            $inner = $_.Exception.InnerException
            if ($inner -is [System.BadImageFormatException] -or $inner -is [System.InvalidOperationException]) { continue }
            throw
        }
        $assemblies[$assembly.GetName().Name] = $assembly
        foreach ($type in $assembly.GetExportedTypes()) { $types[$type.FullName] = $type }
    }
    [pscustomobject]@{
        Context    = $context
        Types      = $types
        Assemblies = $assemblies
        Object     = $types['System.Object']
        String     = $types['System.String']
        Namespaces = @()
    }
}

function Find-ReferenceTypeByName {
    # A non-generic or generic definition's name, resolved as 5.1 would:
    # accelerator, as written, "System." before it, then `using namespace`.
    param($Reference, [string] $Name, [int] $GenericArity = 0, [switch] $Attribute)
    $names = [System.Collections.Generic.List[string]]::new()
    $written = @($Name)
    if ($Attribute -and -not $Name.EndsWith('Attribute', [StringComparison]::OrdinalIgnoreCase)) {
        $written = @($Name, "${Name}Attribute")
    }
    foreach ($candidate in $written) {
        if ($GenericArity -eq 0 -and $script:Accelerators51.ContainsKey($candidate)) {
            $names.Add($script:Accelerators51[$candidate])
        }
        $suffix = if ($GenericArity -gt 0) { "``$GenericArity" } else { '' }
        $names.Add("$candidate$suffix")
        $names.Add("System.$candidate$suffix")
        foreach ($namespace in $Reference.Namespaces) { $names.Add("$namespace.$candidate$suffix") }
    }
    foreach ($fullName in $names) {
        if ($Reference.Types.ContainsKey($fullName)) { return $Reference.Types[$fullName] }
    }
    $null
}

function Resolve-ReferenceType {
    # An ITypeName from the parser as a 4.8 type, or $null where 4.8 lacks it.
    param($Reference, [System.Management.Automation.Language.ITypeName] $TypeName, [switch] $Attribute)
    switch ($TypeName.GetType().Name) {
        'ArrayTypeName' {
            $element = Resolve-ReferenceType $Reference $TypeName.ElementType
            if ($null -eq $element) { return $null }
            if ($TypeName.Rank -eq 1) { return $element.MakeArrayType() }
            return $element.MakeArrayType($TypeName.Rank)
        }
        'GenericTypeName' {
            $arguments = @(foreach ($argument in $TypeName.GenericArguments) { Resolve-ReferenceType $Reference $argument })
            $definition = Find-ReferenceTypeByName $Reference $TypeName.TypeName.Name $TypeName.GenericArguments.Count
            if ($null -eq $definition -or $arguments.Count -ne $TypeName.GenericArguments.Count -or $arguments -contains $null) {
                return $null
            }
            return $definition.MakeGenericType([type[]]$arguments)
        }
        default {
            return Find-ReferenceTypeByName $Reference $TypeName.Name -Attribute:$Attribute
        }
    }
}

function ConvertTo-TypeName {
    # The parser's ITypeName of a full name that PowerShell 7 or a trace
    # prints, generic arguments in brackets: System.Collections.Generic.List[string].
    param([string] $Name)
    [System.Management.Automation.Language.Parser]::ParseInput("[$Name]", [ref]$null, [ref]$null).
        EndBlock.Statements[0].PipelineElements[0].Expression.TypeName
}

function Get-ReferenceTypeByFullName {
    # A type by its full name (see ConvertTo-TypeName).
    param($Reference, [string] $Name)
    Resolve-ReferenceType $Reference (ConvertTo-TypeName $Name)
}

function Test-ExactType {
    # Whether a value declared as this type is of exactly this type at run
    # time, so that a member it lacks is missing for certain.
    param([type] $Type)
    $Type.IsValueType -or $Type.IsSealed -or $Type.IsArray
}

function Get-ParameterArity {
    # The fewest and most arguments a method or constructor takes (-1: any
    # number, a params array).
    param([System.Reflection.MethodBase] $Method)
    $parameters = $Method.GetParameters()
    $required = @($parameters | Where-Object { -not $_.IsOptional }).Count
    $most = $parameters.Count
    if ($most -gt 0) {
        $last = $parameters[$most - 1]
        if (@($last.GetCustomAttributesData() | Where-Object { $_.AttributeType.FullName -eq 'System.ParamArrayAttribute' }).Count -gt 0) {
            $required = [Math]::Min($required, $most - 1)
            $most = -1
        }
    }
    [pscustomobject]@{ Least = $required; Most = $most }
}

function Test-ArgumentCount {
    param([System.Reflection.MethodBase] $Method, [int] $Count)
    $arity = Get-ParameterArity $Method
    $Count -ge $arity.Least -and ($arity.Most -lt 0 -or $Count -le $arity.Most)
}

function Get-SearchedType {
    # The type and, for an interface, the interfaces it extends: their
    # members are the interface's members too.
    param([type] $Type)
    $Type
    if ($Type.IsInterface) { $Type.GetInterfaces() }
}

function Find-ReferenceMethod {
    # The methods of that name (any case) that take that many arguments;
    # -ArgumentCount -1: any number. Indexed properties count as methods, as
    # PowerShell calls them so.
    param([type] $Type, [string] $Name, [bool] $Static, [int] $ArgumentCount = -1)
    $flags = [System.Reflection.BindingFlags]'Public, IgnoreCase'
    $flags = $flags -bor $(if ($Static) { [System.Reflection.BindingFlags]'Static, FlattenHierarchy' } else { [System.Reflection.BindingFlags]::Instance })
    foreach ($searched in Get-SearchedType $Type) {
        foreach ($method in $searched.GetMethods($flags)) {
            if ($method.Name -eq $Name -and ($ArgumentCount -lt 0 -or (Test-ArgumentCount $method $ArgumentCount))) { $method }
        }
        foreach ($property in $searched.GetProperties($flags)) {
            if ($property.Name -eq $Name -and $property.GetIndexParameters().Count -gt 0 -and
                ($ArgumentCount -lt 0 -or $property.GetIndexParameters().Count -eq $ArgumentCount)) { $property }
        }
    }
}

function Find-ReferenceProperty {
    # A property (not indexed) or field of that name, any case.
    param([type] $Type, [string] $Name, [bool] $Static)
    $flags = [System.Reflection.BindingFlags]'Public, IgnoreCase'
    $flags = $flags -bor $(if ($Static) { [System.Reflection.BindingFlags]'Static, FlattenHierarchy' } else { [System.Reflection.BindingFlags]::Instance })
    foreach ($searched in Get-SearchedType $Type) {
        foreach ($property in $searched.GetProperties($flags)) {
            if ($property.Name -eq $Name -and $property.GetIndexParameters().Count -eq 0) { $property }
        }
        foreach ($field in $searched.GetFields($flags)) { if ($field.Name -eq $Name) { $field } }
    }
}

function Find-ReferenceConstructor {
    param([type] $Type, [int] $ArgumentCount)
    if ($Type.IsArray) {
        # new(length) and one length per dimension
        if ($ArgumentCount -eq $Type.GetArrayRank()) { return 'array constructor' }
        return
    }
    if ($Type.IsValueType -and $ArgumentCount -eq 0) { return 'default value' }
    foreach ($constructor in $Type.GetConstructors()) {
        if (Test-ArgumentCount $constructor $ArgumentCount) { $constructor }
    }
}

function Find-ReferenceIndexer {
    # The indexer PowerShell uses for $x[...]: the property the type's
    # DefaultMemberAttribute names.
    param([type] $Type)
    foreach ($searched in Get-SearchedType $Type) {
        for ($t = $searched; $null -ne $t; $t = $t.BaseType) {
            foreach ($attribute in $t.GetCustomAttributesData()) {
                if ($attribute.AttributeType.FullName -eq 'System.Reflection.DefaultMemberAttribute') {
                    $name = [string]$attribute.ConstructorArguments[0].Value
                    foreach ($property in $t.GetProperties()) {
                        if ($property.Name -eq $name -and $property.GetIndexParameters().Count -gt 0) { return $property }
                    }
                }
            }
        }
    }
    $null
}

function Format-TypeName {
    # A type as a script would write it.
    param([type] $Type)
    if ($Type.IsArray) { return (Format-TypeName $Type.GetElementType()) + '[]' }
    if ($Type.IsGenericType) {
        $arguments = @(foreach ($argument in $Type.GetGenericArguments()) { Format-TypeName $argument }) -join ','
        return $Type.GetGenericTypeDefinition().FullName.Split('`')[0] + "[$arguments]"
    }
    $Type.FullName
}
