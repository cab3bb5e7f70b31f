/* The grammar of typed formula text. Each rule's action calls the
   de-stringifier's callback after those of its right side (post-order); the
   parser's stacks hold 200 entries. */
%code requires {
#include "engines/spreadsheet/formula/FormulaTokenizer.h"
}

%code {
#include "engines/spreadsheet/formula/FormulaDeStringifier.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 200
#define D (static_cast<ORX::TB_Engine::FormulaDeStringifier*>(context))

static int zvformulalex(ORX::TB_Engine::TToken* token, void* context)
{
    return D->GetToken(*token);
}

static void zvformulaerror(void* context, const char* message)
{
    D->Error(message);
}
}

%define api.pure full
%define api.prefix {zvformula}
%define api.value.type {ORX::TB_Engine::TToken}
%parse-param {void* context}
%lex-param {void* context}

%token FUNC 258 VALUE 259 CELLREF 260 ROWREF 261 COLREF 262 SHEET 263 ARGSEP 264 LE 265 GE 266 NE 267
%token UNUSED1 268 NAME 269 ARRAY 270

%left '=' '<' '>' LE GE NE
%left '&'
%left '+' '-'
%left '*' '/'
%left '^'
%precedence '%'
%precedence PREFIX

%start formula

%%

formula: expr ;

cell_ref: SHEET '!' CELLREF { D->External($1.external); D->CellRef($1.sheet, $3.reference); }
        | CELLREF { D->CellRef(nullptr, $1.reference); }
        ;

/* Sheets of another workbook (SHEET tokens with an external entry) name
   one sheet each: a span of them is not read. */
area_ref: SHEET ':' SHEET '!' CELLREF ':' CELLREF { if ($1.external >= 0 || $3.external >= 0) YYERROR;
                                                    D->Area3D($1.sheet, $5.reference, $3.sheet, $7.reference); }
        | SHEET ':' SHEET '!' CELLREF { if ($1.external >= 0 || $3.external >= 0) YYERROR;
                                        D->Area3D($1.sheet, $5.reference, $3.sheet, $5.reference); }
        | SHEET '!' CELLREF ':' CELLREF { D->External($1.external, $1.external);
                                          D->CellRange($1.sheet, $3.reference, $1.sheet, $5.reference); }
        | SHEET '!' CELLREF ':' SHEET '!' CELLREF { D->External($1.external, $5.external);
                                                    D->CellRange($1.sheet, $3.reference, $5.sheet, $7.reference); }
        | CELLREF ':' CELLREF { D->CellRange(nullptr, $1.reference, nullptr, $3.reference); }
        | COLREF ':' COLREF { D->ColumnRange(nullptr, $1.reference, $3.reference); }
        | SHEET '!' COLREF ':' COLREF { D->External($1.external); D->ColumnRange($1.sheet, $3.reference, $5.reference); }
        | row_bound ':' row_bound { D->MakeRowRange(nullptr); }
        | SHEET '!' row_bound ':' row_bound { D->External($1.external); D->MakeRowRange($1.sheet); }
        ;

name_ref: NAME { D->Name($1.function, $1.external); } ;

row_bound: ROWREF { D->RowRefForRowRange($1.reference); }
         | VALUE { if (!D->RowRefForRowRange($1.value)) YYERROR; }
         ;

begin_args: %empty { D->InitArgList(); } ;

call: FUNC '(' begin_args args ')' { D->FunctionCall($1.function); } ;

args: %empty { D->SingleClosingParen(); }
    | expr { D->AddArg(); }
    | expr ARGSEP args { D->AddArg(); }
    | ARGSEP args { D->EmptyArgument(); }
    ;

expr: VALUE { D->Value($1.value); }
    | ARRAY { D->ArrayConstant($1.function); }
    | cell_ref
    | area_ref
    | expr LE expr { D->Operator(5, 2); }
    | expr GE expr { D->Operator(7, 2); }
    | expr NE expr { D->Operator(9, 2); }
    | expr '<' expr { D->Operator(4, 2); }
    | expr '>' expr { D->Operator(6, 2); }
    | expr '=' expr { D->Operator(8, 2); }
    | expr '&' expr { D->Operator(15, 2); }
    | expr '+' expr { D->Operator(0, 2); }
    | expr '-' expr { D->Operator(1, 2); }
    | expr '*' expr { D->Operator(2, 2); }
    | expr '/' expr { D->Operator(3, 2); }
    | expr '^' expr { D->Operator(10, 2); }
    | expr '%' { D->Operator(11, 1); }
    | '-' expr %prec PREFIX { D->Operator(12, 1); }
    | '+' expr %prec PREFIX { D->Operator(13, 1); }
    | '(' expr ')' { D->Operator(14, 1); }
    | '(' union ')' { D->Operator(14, 1); }
    | name_ref
    | call
    | intersection
    ;

/* A union is written in parentheses (inside a call's parentheses the list
   separator parts the arguments); each part must be a reference. */
union: expr ARGSEP expr { if (!D->Union()) YYERROR; }
     | union ARGSEP expr { if (!D->Union()) YYERROR; }
     ;

intersection: ref_item ref_item { D->Operator(16, 2); }
            | ref_item intersection { D->Operator(16, 2); }
            ;

ref_item: area_ref | cell_ref | name_ref ;

%%
