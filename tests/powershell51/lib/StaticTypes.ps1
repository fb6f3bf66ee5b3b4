# The .NET type of an expression, where the script's text alone says it,
# as a 4.8 type: { Type; Exact }. Exact means the value is of that very
# type at run time (a ::new or New-Object result, a literal, a cast to a
# sealed or value type, a member of such a type), so a member the type lacks
# is missing for certain; otherwise the value may be of a derived type.
#
# Typed: literals, casts, [T]::new, New-Object, static members, members of
# typed values (their declared types), typed parameters, variables whose
# every plain assignment in their function (or, when the function assigns
# none, at script level) has the same known type, foreach variables over
# typed arrays, -f/-join/-replace/-split and comparisons.
# Not typed ($null): untyped parameters, pipeline results and $_, command
# output, if/switch values, automatic variables, [pscustomobject] and
# hashtable entries, generic type parameters; compound assignments (+=) are
# taken not to change a variable's type.

$script:StringOperators = 'Format', 'Join', 'Ireplace', 'Creplace'
$script:BooleanOperators = 'And', 'Or', 'Xor', 'Is', 'IsNot'
$script:ComparisonOperators = 'Ieq', 'Ceq', 'Ine', 'Cne', 'Igt', 'Cgt', 'Ilt', 'Clt', 'Ige', 'Cge', 'Ile', 'Cle',
    'Imatch', 'Cmatch', 'Inotmatch', 'Cnotmatch', 'Ilike', 'Clike', 'Inotlike', 'Cnotlike',
    'Iin', 'Cin', 'Inotin', 'Cnotin', 'Icontains', 'Ccontains', 'Inotcontains', 'Cnotcontains'
# The members System.Object gives every value, whatever its type.
$script:ObjectMethods = 'ToString', 'GetType', 'GetHashCode', 'Equals'

function New-TypeContext {
    param($Reference, [System.Management.Automation.Language.ScriptBlockAst] $Ast)
    # The classes and enums the script defines itself (5.0 language) are types of 5.1 as well.
    $scriptTypes = @($Ast.FindAll({ $args[0] -is [System.Management.Automation.Language.TypeDefinitionAst] }, $true) | ForEach-Object Name)
    [pscustomobject]@{ Reference = $Reference; Root = $Ast; ScriptTypes = $scriptTypes; Variables = @{}; Expressions = [System.Collections.Generic.Dictionary[object, object]]::new() }
}

function New-StaticType {
    param([type] $Type, [bool] $Exact)
    if ($null -eq $Type -or $Type.IsGenericParameter -or $Type.ContainsGenericParameters -or $Type.FullName -eq 'System.Void') { return $null }
    if ($Type.FullName -eq 'System.Management.Automation.PSObject') { return $null }   # its members are the script's own
    [pscustomobject]@{ Type = $Type; Exact = $Exact }
}

function Get-ReferenceType {
    # A type of the script's own (a literal's, say) by its full name, in 4.8.
    param($Context, [string] $FullName)
    $Context.Reference.Types[$FullName]
}

function Get-ExpressionType {
    param($Context, [System.Management.Automation.Language.Ast] $Expression)
    if ($null -eq $Expression) { return $null }
    if ($Context.Expressions.ContainsKey($Expression)) { return $Context.Expressions[$Expression] }
    $Context.Expressions[$Expression] = $null   # a cycle types as unknown
    $result = Measure-ExpressionType $Context $Expression
    $Context.Expressions[$Expression] = $result
    $result
}

function Measure-ExpressionType {
    param($Context, [System.Management.Automation.Language.Ast] $Expression)
    $string = Get-ReferenceType $Context 'System.String'
    switch ($Expression.GetType().Name) {
        'StringConstantExpressionAst' { return New-StaticType $string $true }
        'ExpandableStringExpressionAst' { return New-StaticType $string $true }
        'ConstantExpressionAst' {
            if ($null -eq $Expression.Value) { return $null }
            return New-StaticType (Get-ReferenceType $Context $Expression.Value.GetType().FullName) $true
        }
        'ConvertExpressionAst' {
            $type = Resolve-ReferenceType $Context.Reference $Expression.Type.TypeName
            if ($null -eq $type) { return $null }
            return New-StaticType $type (Test-ExactType $type)
        }
        'TypeExpressionAst' { return New-StaticType (Get-ReferenceType $Context 'System.Type') $false }
        'ParenExpressionAst' { return Get-PipelineType $Context $Expression.Pipeline }
        { $_ -in 'ArrayLiteralAst', 'ArrayExpressionAst' } { return New-StaticType (Get-ReferenceType $Context 'System.Object[]') $true }
        'HashtableAst' { return New-StaticType (Get-ReferenceType $Context 'System.Collections.Hashtable') $true }
        'ScriptBlockExpressionAst' {
            return New-StaticType (Get-ReferenceType $Context 'System.Management.Automation.ScriptBlock') $true
        }
        'UnaryExpressionAst' {
            if ($Expression.TokenKind -in 'Not', 'Exclaim') { return New-StaticType (Get-ReferenceType $Context 'System.Boolean') $true }
            return $null
        }
        'BinaryExpressionAst' { return Get-BinaryExpressionType $Context $Expression }
        'VariableExpressionAst' { return Get-VariableType $Context $Expression }
        'IndexExpressionAst' { return Get-IndexType $Context $Expression }
        { $_ -in 'MemberExpressionAst', 'InvokeMemberExpressionAst' } {
            $member = Resolve-Member $Context $Expression
            if ($null -eq $member -or $member.Members.Count -eq 0) { return $null }
            $types = @($member.Members | ForEach-Object { Get-MemberValueType $_ $member.Receiver } | Where-Object { $null -ne $_ })
            $names = @($types | ForEach-Object FullName | Sort-Object -Unique)
            if ($names.Count -ne 1 -or $types.Count -ne $member.Members.Count) { return $null }
            return New-StaticType $types[0] (Test-ExactType $types[0])
        }
    }
    $null
}

function Get-MemberValueType {
    # What a member gives: a method's return value, a property's or field's
    # value, a constructor's new object.
    param($Member, [type] $Receiver)
    if ($Member -is [string]) { return $Receiver }                        # array constructor or default value
    if ($Member -is [System.Reflection.ConstructorInfo]) { return $Member.DeclaringType }
    if ($Member -is [System.Reflection.MethodInfo]) { return $Member.ReturnType }
    if ($Member -is [System.Reflection.PropertyInfo]) { return $Member.PropertyType }
    if ($Member -is [System.Reflection.FieldInfo]) { return $Member.FieldType }
    $null
}

function Get-PipelineType {
    # A pipeline of one expression, or of New-Object with a literal type name.
    param($Context, [System.Management.Automation.Language.Ast] $Pipeline)
    $element = $Pipeline   # an assignment's right side is the expression itself
    if ($Pipeline -is [System.Management.Automation.Language.PipelineAst]) {
        if ($Pipeline.PipelineElements.Count -ne 1) { return $null }
        $element = $Pipeline.PipelineElements[0]
    }
    if ($element -is [System.Management.Automation.Language.CommandExpressionAst]) {
        if ($element.Redirections.Count -gt 0) { return $null }
        return Get-ExpressionType $Context $element.Expression
    }
    $typeName = Get-NewObjectTypeName $element
    if ($null -eq $typeName) { return $null }
    $type = Get-ReferenceTypeByFullName $Context.Reference $typeName
    if ($null -eq $type) { return $null }
    New-StaticType $type $true
}

function Get-NewObjectTypeName {
    # The literal -TypeName (or first positional argument) of New-Object.
    param([System.Management.Automation.Language.Ast] $Command)
    if ($Command -isnot [System.Management.Automation.Language.CommandAst] -or $Command.GetCommandName() -ne 'New-Object') { return $null }
    $binding = [System.Management.Automation.Language.StaticParameterBinder]::BindCommand($Command, $true)
    if (-not $binding.BoundParameters.ContainsKey('TypeName')) { return $null }
    $value = $binding.BoundParameters['TypeName'].Value
    if ($value -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) { return $null }
    $value.Value
}

function Get-BinaryExpressionType {
    param($Context, [System.Management.Automation.Language.BinaryExpressionAst] $Expression)
    $operator = [string]$Expression.Operator
    if ($operator -in $script:StringOperators) { return New-StaticType (Get-ReferenceType $Context 'System.String') $true }
    if ($operator -in 'Isplit', 'Csplit') { return New-StaticType (Get-ReferenceType $Context 'System.String[]') $true }
    if ($operator -in $script:BooleanOperators) { return New-StaticType (Get-ReferenceType $Context 'System.Boolean') $true }
    $left = Get-ExpressionType $Context $Expression.Left
    if ($null -eq $left) { return $null }
    if ($operator -in $script:ComparisonOperators) {
        # a collection on the left filters it instead
        if ($left.Type.IsArray) { return $null }
        return New-StaticType (Get-ReferenceType $Context 'System.Boolean') $true
    }
    if ($operator -eq 'Plus' -and ($left.Type.FullName -eq 'System.String' -or $left.Type.IsArray)) {
        if ($left.Type.IsArray) { return New-StaticType (Get-ReferenceType $Context 'System.Object[]') $true }
        return $left
    }
    $null
}

function Get-IndexType {
    param($Context, [System.Management.Automation.Language.IndexExpressionAst] $Expression)
    if ($Expression.Index -is [System.Management.Automation.Language.ArrayLiteralAst] -or
        ($Expression.Index -is [System.Management.Automation.Language.BinaryExpressionAst] -and $Expression.Index.Operator -eq 'DotDot')) {
        return $null   # a slice
    }
    $target = Get-ExpressionType $Context $Expression.Target
    if ($null -eq $target) { return $null }
    if ($target.Type.IsArray) {
        $element = $target.Type.GetElementType()
        return New-StaticType $element (Test-ExactType $element)
    }
    $indexer = Find-ReferenceIndexer $target.Type
    if ($null -eq $indexer) { return $null }
    New-StaticType $indexer.PropertyType (Test-ExactType $indexer.PropertyType)
}

function Get-Scope {
    # The function body (or the script) whose variables an AST sees first.
    param([System.Management.Automation.Language.Ast] $Ast)
    for ($node = $Ast.Parent; $null -ne $node; $node = $node.Parent) {
        if ($node -is [System.Management.Automation.Language.FunctionDefinitionAst]) { return $node.Body }
    }
    $null   # the script itself
}

function Get-VariableType {
    param($Context, [System.Management.Automation.Language.VariableExpressionAst] $Variable)
    $path = $Variable.VariablePath
    $name = Get-VariableName $Variable
    if ($name -in 'true', 'false') { return New-StaticType (Get-ReferenceType $Context 'System.Boolean') $true }
    $scope = if ($path.IsScript) { $null } else { Get-Scope $Variable }
    $type = Get-ScopeVariableType $Context $scope $name
    if ($type -eq 'unassigned' -and $null -ne $scope) { $type = Get-ScopeVariableType $Context $null $name }
    if ($type -eq 'unassigned') { return $null }
    $type
}

function Get-VariableName {
    # The name without its scope: $script:x is x.
    param([System.Management.Automation.Language.VariableExpressionAst] $Variable)
    $name = $Variable.VariablePath.UserPath
    $colon = $name.IndexOf(':')
    if ($colon -ge 0) { $name = $name.Substring($colon + 1) }
    $name
}

function Get-ScopeVariableType {
    # 'unassigned' when the scope neither declares nor assigns the variable.
    param($Context, $Scope, [string] $Name)
    $key = "$(if ($null -eq $Scope) { 0 } else { $Scope.Extent.StartOffset })/$Name"
    if ($Context.Variables.ContainsKey($key)) { return $Context.Variables[$key] }
    $Context.Variables[$key] = $null   # a variable assigned from itself types as unknown
    $result = Measure-ScopeVariableType $Context $Scope $Name
    $Context.Variables[$key] = $result
    $result
}

function Measure-ScopeVariableType {
    param($Context, $Scope, [string] $Name)
    $body = if ($null -eq $Scope) { $Context.Root } else { $Scope }
    $parameters = @()
    if ($null -ne $body.ParamBlock) { $parameters = $body.ParamBlock.Parameters }
    elseif ($null -ne $Scope -and $null -ne $Scope.Parent.Parameters) { $parameters = $Scope.Parent.Parameters }
    foreach ($parameter in $parameters) {
        if ($parameter.Name.VariablePath.UserPath -ne $Name) { continue }
        $constraint = @($parameter.Attributes | Where-Object { $_ -is [System.Management.Automation.Language.TypeConstraintAst] })
        if ($constraint.Count -eq 0) { return $null }
        $type = Resolve-ReferenceType $Context.Reference $constraint[0].TypeName
        if ($null -eq $type) { return $null }
        return New-StaticType $type (Test-ExactType $type)
    }

    $types = [System.Collections.Generic.List[object]]::new()
    $found = $false
    $inScope = { param($ast) (Get-Scope $ast) -eq $Scope }
    foreach ($assignment in $body.FindAll({ $args[0] -is [System.Management.Automation.Language.AssignmentStatementAst] }, $true)) {
        if (-not (& $inScope $assignment)) { continue }
        $left = $assignment.Left
        if ($left -is [System.Management.Automation.Language.ConvertExpressionAst] -and
            $left.Child -is [System.Management.Automation.Language.VariableExpressionAst] -and (Get-VariableName $left.Child) -eq $Name) {
            # a type constraint holds for every later assignment
            $type = Resolve-ReferenceType $Context.Reference $left.Type.TypeName
            if ($null -eq $type) { return $null }
            return New-StaticType $type (Test-ExactType $type)
        }
        if ($left -isnot [System.Management.Automation.Language.VariableExpressionAst] -or (Get-VariableName $left) -ne $Name) { continue }
        $found = $true
        if ($assignment.Operator -ne 'Equals') { continue }
        $right = $assignment.Right
        if ($right -is [System.Management.Automation.Language.CommandExpressionAst] -and
            $right.Expression -is [System.Management.Automation.Language.VariableExpressionAst] -and
            $right.Expression.VariablePath.UserPath -eq 'null') { continue }
        $types.Add((Get-PipelineType $Context $right))
    }
    foreach ($loop in $body.FindAll({ $args[0] -is [System.Management.Automation.Language.ForEachStatementAst] }, $true)) {
        if (-not (& $inScope $loop) -or (Get-VariableName $loop.Variable) -ne $Name) { continue }
        $found = $true
        $collection = Get-PipelineType $Context $loop.Condition
        $element = $null
        if ($null -ne $collection -and $collection.Type.IsArray) {
            $element = New-StaticType $collection.Type.GetElementType() (Test-ExactType $collection.Type.GetElementType())
        }
        $types.Add($element)
    }
    if (-not $found) { return 'unassigned' }
    if ($types.Count -eq 0 -or $types.Contains($null)) { return $null }
    $names = @($types | ForEach-Object { $_.Type.FullName } | Sort-Object -Unique)
    if ($names.Count -ne 1) { return $null }
    New-StaticType $types[0].Type (@($types | Where-Object { -not $_.Exact }).Count -eq 0)
}

function Resolve-Member {
    # The 4.8 members a member expression can mean, by name and argument
    # count: { Receiver; Static; Name; Members; Typed }. $null when the
    # name is not literal or the receiver's type is unknown.
    param($Context, [System.Management.Automation.Language.MemberExpressionAst] $Expression)
    if ($Expression.Member -isnot [System.Management.Automation.Language.StringConstantExpressionAst]) { return $null }
    $name = $Expression.Member.Value
    $invoked = $Expression -is [System.Management.Automation.Language.InvokeMemberExpressionAst]
    $count = if (-not $invoked) { -1 } elseif ($null -eq $Expression.Arguments) { 0 } else { $Expression.Arguments.Count }
    if ($Expression.Static) {
        if ($Expression.Expression -isnot [System.Management.Automation.Language.TypeExpressionAst]) { return $null }
        $type = Resolve-ReferenceType $Context.Reference $Expression.Expression.TypeName
        if ($null -eq $type) { return $null }
        $members = if ($invoked -and $name -eq 'new') { @(Find-ReferenceConstructor $type $count) }
        elseif ($invoked) { @(Find-ReferenceMethod $type $name $true $count) }
        else { @(Find-ReferenceProperty $type $name $true) }
        return [pscustomobject]@{ Receiver = $type; Exact = $true; Static = $true; Name = $name; Invoked = $invoked; Count = $count; Members = @($members) }
    }
    $receiver = Get-ExpressionType $Context $Expression.Expression
    if ($null -eq $receiver) {
        if ($invoked -and $name -in $script:ObjectMethods) {
            $members = @(Find-ReferenceMethod $Context.Reference.Object $name $false $count)
            return [pscustomobject]@{ Receiver = $Context.Reference.Object; Exact = $false; Static = $false; Name = $name; Invoked = $true; Count = $count; Members = @($members) }
        }
        return $null
    }
    $members = if ($invoked) { @(Find-ReferenceMethod $receiver.Type $name $false $count) } else { @(Find-ReferenceProperty $receiver.Type $name $false) }
    [pscustomobject]@{ Receiver = $receiver.Type; Exact = $receiver.Exact; Static = $false; Name = $name; Invoked = $invoked; Count = $count; Members = @($members) }
}
