# The language Windows PowerShell 5.1 lacks, as PowerShell 7's own parser
# shows it: AST nodes and flags added in 6.x and 7.x, and what only the
# tokens show (numeric suffixes, escapes, a pipe that starts a line).

# Automatic variables that 5.1 does not set; with Set-StrictMode a script
# that reads one stops there.
$script:AutomaticVariables7 = @{
    IsWindows = '6.0'; IsLinux = '6.0'; IsMacOS = '6.0'; IsCoreCLR = '6.0'
    EnabledExperimentalFeatures = '6.2'; PSStyle = '7.2'
    PSNativeCommandArgumentPassing = '7.3'; PSNativeCommandUseErrorActionPreference = '7.4'
}

function New-Finding {
    param([string] $Path, [System.Management.Automation.Language.IScriptExtent] $Extent, [string] $Rule, [string] $Message)
    [pscustomobject]@{
        File = $Path; Line = $Extent.StartLineNumber; Column = $Extent.StartColumnNumber; Rule = $Rule; Message = $Message
    }
}

function Find-SyntaxFinding {
    param([string] $Path, [System.Management.Automation.Language.ScriptBlockAst] $Ast,
        [System.Management.Automation.Language.Token[]] $Tokens)
    $nodes = $Ast.FindAll({ $true }, $true)
    $assigned = @{}
    foreach ($node in $nodes) {
        if ($node -is [System.Management.Automation.Language.AssignmentStatementAst]) {
            foreach ($variable in $node.Left.FindAll({ $args[0] -is [System.Management.Automation.Language.VariableExpressionAst] }, $true)) {
                $assigned[$variable.VariablePath.UserPath] = $true
            }
        }
    }
    foreach ($node in $nodes) {
        $finding = switch ($node.GetType().Name) {
            'TernaryExpressionAst' { 'ternary operator ? : (PowerShell 7.0)' }
            'PipelineChainAst' { "pipeline chain $(@{ AndAnd = '&&'; OrOr = '||' }[[string]$node.Operator]) (PowerShell 7.0)" }
            'BinaryExpressionAst' {
                if ($node.Operator -eq 'QuestionQuestion') { 'null-coalescing operator ?? (PowerShell 7.0)' }
                elseif ($node.Operator -in 'Ireplace', 'Creplace' -and $node.Right -is [System.Management.Automation.Language.ArrayLiteralAst] -and
                    $node.Right.Elements.Count -eq 2 -and $node.Right.Elements[1] -is [System.Management.Automation.Language.ScriptBlockExpressionAst]) {
                    '-replace with a script block as substitute (PowerShell 6.1; 5.1 takes the block as its text)'
                }
            }
            'AssignmentStatementAst' {
                if ($node.Operator -eq 'QuestionQuestionEquals') { 'null-coalescing assignment ??= (PowerShell 7.0)' }
            }
            { $_ -in 'MemberExpressionAst', 'InvokeMemberExpressionAst' } {
                if ($node.NullConditional) { 'null-conditional member access ?. (PowerShell 7.1)' }
                elseif ($node -is [System.Management.Automation.Language.InvokeMemberExpressionAst] -and $null -ne $node.GenericTypeArguments -and $node.GenericTypeArguments.Count -gt 0) {
                    'generic method call with type arguments (PowerShell 7.3)'
                }
            }
            'IndexExpressionAst' { if ($node.NullConditional) { 'null-conditional index ?[] (PowerShell 7.1)' } }
            'ScriptBlockAst' {
                if ($null -ne $node.CleanBlock) { 'clean block (PowerShell 7.3)' }
                $requirements = $node.ScriptRequirements
                if ($null -ne $requirements -and $null -ne $requirements.RequiredPSVersion -and $requirements.RequiredPSVersion -gt [version]'5.1') {
                    "#requires -Version $($requirements.RequiredPSVersion): 5.1 refuses to run it"
                }
                if ($null -ne $requirements -and $requirements.RequiredPSEditions -contains 'Core') { '#requires -PSEdition Core: 5.1 refuses to run it' }
            }
            'PipelineAst' { if ($node.Background) { 'background operator & at the end of a pipeline (PowerShell 6.0)' } }
            'VariableExpressionAst' {
                $name = $node.VariablePath.UserPath
                if ($script:AutomaticVariables7.ContainsKey($name) -and -not $assigned.ContainsKey($name)) {
                    "automatic variable `$$name (PowerShell $($script:AutomaticVariables7[$name])): not set in 5.1"
                }
            }
        }
        foreach ($message in $finding) { New-Finding $Path $node.Extent 'syntax' $message }
    }
    Find-TokenFinding $Path $Tokens
}

function Find-TokenFinding {
    param([string] $Path, [System.Management.Automation.Language.Token[]] $Tokens)
    foreach ($token in Get-AllToken $Tokens) {
        if ($token.Kind -eq 'Number') {
            $message = Test-NumberLiteral $token.Text
            if ($message) { New-Finding $Path $token.Extent 'syntax' $message }
        }
    }
    # A string's text holds the strings nested in it, and a pipe that
    # begins a line is one between statements: the outer tokens suffice.
    $previous = $null
    foreach ($token in $Tokens) {
        if ($token.Kind -in 'StringExpandable', 'HereStringExpandable') {
            foreach ($message in Find-EscapeSequence $token.Text) { New-Finding $Path $token.Extent 'syntax' $message }
        }
        elseif ($token.Kind -eq 'Pipe' -and ($null -eq $previous -or $previous.Kind -eq 'NewLine')) {
            New-Finding $Path $token.Extent 'syntax' 'a line that begins with | continues the pipeline above (PowerShell 7.0)'
        }
        if ($token.Kind -ne 'Comment') { $previous = $token }
    }
}

function Get-AllToken {
    # The tokens and those nested in expandable strings.
    param([System.Management.Automation.Language.Token[]] $Tokens)
    foreach ($token in $Tokens) {
        $token
        if ($token -is [System.Management.Automation.Language.StringExpandableToken] -and $null -ne $token.NestedTokens) {
            Get-AllToken $token.NestedTokens
        }
    }
}

function Test-NumberLiteral {
    # 5.1 knows hex, the suffixes l and d and the multipliers kb to pb.
    param([string] $Text)
    if ($Text -match '^0b[01]') { return "binary literal $Text (PowerShell 7.0)" }
    $digits = if ($Text -match '^0x') { '0x[0-9a-f]+' } else { '(\d+\.?\d*|\.\d+)(e[+-]?\d+)?' }
    if ($Text -match "^$digits(?<suffix>[a-z]*?)(kb|mb|gb|tb|pb)?$" -and $Matches.suffix -notin '', 'l', 'd') {
        return "numeric type suffix '$($Matches.suffix)' in $Text (PowerShell 6.2/7.0)"
    }
    $null
}

function Find-EscapeSequence {
    # `e and `u{...} in a double-quoted string: 5.1 reads them as e and u{...}.
    param([string] $Text)
    for ($i = 0; $i -lt $Text.Length - 1; $i++) {
        if ($Text[$i] -ne '`') { continue }
        $next = $Text[$i + 1]
        if ($next -ceq 'e') { 'escape sequence `e (PowerShell 6.0)' }
        elseif ($next -ceq 'u' -and $i + 2 -lt $Text.Length -and $Text[$i + 2] -eq '{') { 'escape sequence `u{...} (PowerShell 6.0)' }
        $i++
    }
}
