#!/usr/bin/env python3
"""Writes TabulorViewerRes/functionsData.plist, the catalogue of the insert-
function browser: category 0 holds every function the engine calculates and
its formula text knows by name, category 1 the recently used ones (empty), then the ordinary categories.
Argument lists use ";" between arguments; an argument in brackets may be left
out, and "..." stands for further arguments of the same kind.

    python3 make_functions_data.py [OUTPUT]
"""
import os
import plistlib
import sys

MATH, STAT, FIN, DATE, TEXT, LOGIC, INFO, LOOKUP = (
    "Math", "Statistical", "Financial", "Date and time", "Text", "Logical",
    "Information", "Lookup")
CATEGORIES = [MATH, STAT, FIN, DATE, TEXT, LOGIC, INFO, LOOKUP]

# (name, arguments, category, description)
FUNCTIONS = [
    ("ABS", "number", MATH, "Gives the number without its sign."),
    ("ACOS", "number", MATH, "Gives the angle, in radians from 0 to pi, whose cosine is the number (-1 to 1)."),
    ("ACOSH", "number", MATH, "Gives the inverse hyperbolic cosine of a number of at least 1."),
    ("ASIN", "number", MATH, "Gives the angle, in radians from -pi/2 to pi/2, whose sine is the number (-1 to 1)."),
    ("ASINH", "number", MATH, "Gives the inverse hyperbolic sine of the number."),
    ("ATAN", "number", MATH, "Gives the angle, in radians from -pi/2 to pi/2, whose tangent is the number."),
    ("ATAN2", "x;y", MATH, "Gives the angle, in radians, between the x axis and the line from the origin to the point (x, y)."),
    ("ATANH", "number", MATH, "Gives the inverse hyperbolic tangent of a number between -1 and 1."),
    ("COS", "angle", MATH, "Gives the cosine of an angle in radians."),
    ("COSH", "number", MATH, "Gives the hyperbolic cosine of the number."),
    ("DEGREES", "angle", MATH, "Turns an angle in radians into degrees."),
    ("EXP", "number", MATH, "Raises e, the base of natural logarithms, to the power of the number."),
    ("FACT", "number", MATH, "Gives the product of the whole numbers from 1 to the number."),
    ("INT", "number", MATH, "Rounds the number down to the nearest whole number."),
    ("LN", "number", MATH, "Gives the logarithm of a positive number to the base e."),
    ("LOG", "number;[base]", MATH, "Gives the logarithm of a positive number to the base given, or to base 10 when the base is left out."),
    ("LOG10", "number", MATH, "Gives the logarithm of a positive number to base 10."),
    ("MOD", "number;divisor", MATH, "Gives what is left after dividing the number by the divisor; the result takes the sign of the divisor."),
    ("PI", "", MATH, "Gives the value of pi, 3.14159265358979."),
    ("POWER", "number;power", MATH, "Raises the number to the power given."),
    ("PRODUCT", "number1;number2;...", MATH, "Multiplies all the numbers given together."),
    ("RADIANS", "angle", MATH, "Turns an angle in degrees into radians."),
    ("ROUND", "number;digits", MATH, "Rounds the number to the number of decimal places given; a negative count rounds to the left of the decimal point."),
    ("ROUNDDOWN", "number;digits", MATH, "Rounds the number toward zero to the number of decimal places given."),
    ("ROUNDUP", "number;digits", MATH, "Rounds the number away from zero to the number of decimal places given."),
    ("SIN", "angle", MATH, "Gives the sine of an angle in radians."),
    ("SINH", "number", MATH, "Gives the hyperbolic sine of the number."),
    ("SQRT", "number", MATH, "Gives the positive square root of a number that is not negative."),
    ("SUM", "number1;number2;...", MATH, "Adds up all the numbers given, including the numbers in the ranges given."),
    ("TAN", "angle", MATH, "Gives the tangent of an angle in radians."),
    ("TANH", "number", MATH, "Gives the hyperbolic tangent of the number."),
    ("TRUNC", "number;[digits]", MATH, "Cuts the number off after the number of decimal places given (none when left out), without rounding."),
    ("AND", "logical1;logical2;...", LOGIC, "Is TRUE when every argument is true, and FALSE when any one is false."),
    ("OR", "logical1;logical2;...", LOGIC, "Is TRUE when at least one argument is true, and FALSE when all are false."),
    ("IF", "test;value_if_true;[value_if_false]", LOGIC, "Checks a condition and gives one value when it holds and another when it does not."),
    ("NOT", "logical", LOGIC, "Turns TRUE into FALSE and FALSE into TRUE."),
    ("TRUE", "", LOGIC, "Gives the logical value TRUE."),
    ("FALSE", "", LOGIC, "Gives the logical value FALSE."),
    ("NOW", "", DATE, "Gives the current date and time as a serial number."),
    ("DATE", "year;month;day", DATE, "Makes the serial number of a date from its year, month and day."),
    ("DATEVALUE", "date_text", DATE, "Turns a date written as text into its serial number."),
    ("DAY", "serial_number", DATE, "Gives the day of the month, 1 to 31, of a date."),
    ("MONTH", "serial_number", DATE, "Gives the month, 1 (January) to 12 (December), of a date."),
    ("YEAR", "serial_number", DATE, "Gives the year of a date."),
    ("HOUR", "serial_number", DATE, "Gives the hour, 0 to 23, of a time."),
    ("MINUTE", "serial_number", DATE, "Gives the minute, 0 to 59, of a time."),
    ("SECOND", "serial_number", DATE, "Gives the second, 0 to 59, of a time."),
    ("TODAY", "", DATE, "Gives today's date as a serial number."),
    ("TIME", "hour;minute;second", DATE, "Makes the decimal fraction of a day for a time from its hour, minute and second."),
    ("TIMEVALUE", "time_text", DATE, "Turns a time written as text into the decimal fraction of a day."),
    ("WEEKDAY", "serial_number;[return_type]", DATE, "Gives the day of the week of a date: by default 1 for Sunday to 7 for Saturday."),
    ("DAYS360", "start_date;end_date;[method]", DATE, "Counts the days between two dates as if every month had 30 days and the year 360."),
    ("COUNT", "value1;value2;...", STAT, "Counts the arguments and cells that hold numbers."),
    ("COUNTA", "value1;value2;...", STAT, "Counts the arguments and cells that are not empty."),
    ("COUNTBLANK", "range", STAT, "Counts the empty cells of a range."),
    ("AVERAGE", "number1;number2;...", STAT, "Gives the arithmetic mean of the numbers given."),
    ("AVEDEV", "number1;number2;...", STAT, "Gives the mean of the distances of the numbers from their mean."),
    ("STDEV", "number1;number2;...", STAT, "Estimates the standard deviation of a population from the sample given."),
    ("STDEVA", "value1;value2;...", STAT, "Estimates the standard deviation from a sample, counting text as 0 and logical values as 0 or 1."),
    ("STDEVP", "number1;number2;...", STAT, "Gives the standard deviation of a whole population given as its values."),
    ("STDEVPA", "value1;value2;...", STAT, "Gives the standard deviation of a whole population, counting text as 0 and logical values as 0 or 1."),
    ("VAR", "number1;number2;...", STAT, "Estimates the variance of a population from the sample given."),
    ("VARA", "value1;value2;...", STAT, "Estimates the variance from a sample, counting text as 0 and logical values as 0 or 1."),
    ("VARP", "number1;number2;...", STAT, "Gives the variance of a whole population given as its values."),
    ("VARPA", "value1;value2;...", STAT, "Gives the variance of a whole population, counting text as 0 and logical values as 0 or 1."),
    ("SKEW", "number1;number2;...", STAT, "Measures how far the distribution of the numbers leans to one side of its mean."),
    ("KURT", "number1;number2;...", STAT, "Measures how peaked or flat the distribution of the numbers is compared with the normal distribution."),
    ("LARGE", "array;k", STAT, "Gives the k-th largest value of a set of numbers."),
    ("SMALL", "array;k", STAT, "Gives the k-th smallest value of a set of numbers."),
    ("MAX", "number1;number2;...", STAT, "Gives the largest of the numbers given."),
    ("MIN", "number1;number2;...", STAT, "Gives the smallest of the numbers given."),
    ("RAND", "", MATH, "Gives a random number of at least 0 and less than 1, new at every calculation."),
    ("CHAR", "number", TEXT, "Gives the character with the code given (1 to 255)."),
    ("CODE", "text", TEXT, "Gives the code of the first character of the text."),
    ("CONCATENATE", "text1;text2;...", TEXT, "Joins the texts given into one text."),
    ("EXACT", "text1;text2", TEXT, "Is TRUE when the two texts are the same, upper and lower case included."),
    ("FIND", "find_text;within_text;[start]", TEXT, "Gives the position of one text inside another, telling upper from lower case."),
    ("LEFT", "text;[count]", TEXT, "Gives the first characters of the text (one when the count is left out)."),
    ("LEN", "text", TEXT, "Gives the number of characters of the text."),
    ("LOWER", "text", TEXT, "Writes every letter of the text in lower case."),
    ("MID", "text;start;count", TEXT, "Gives the characters of the text from the start position on, as many as the count."),
    ("PROPER", "text", TEXT, "Writes the first letter of each word in upper case and the others in lower case."),
    ("REPLACE", "old_text;start;count;new_text", TEXT, "Puts new text in place of some of the characters of a text."),
    ("REPT", "text;times", TEXT, "Repeats the text the number of times given."),
    ("RIGHT", "text;[count]", TEXT, "Gives the last characters of the text (one when the count is left out)."),
    ("T", "value", TEXT, "Gives the value when it is text, and an empty text otherwise."),
    ("TRIM", "text", TEXT, "Removes the spaces at both ends of the text and leaves single spaces between words."),
    ("UPPER", "text", TEXT, "Writes every letter of the text in upper case."),
    ("VALUE", "text", TEXT, "Turns a text that shows a number into the number."),
    ("DDB", "cost;salvage;life;period;[factor]", FIN, "Gives an asset's depreciation in one period by the declining balance method, double by default."),
    ("FV", "rate;nper;pmt;[pv];[type]", FIN, "Gives the future value of an investment of equal periodic payments at a fixed interest rate."),
    ("IPMT", "rate;per;nper;pv;[fv];[type]", FIN, "Gives the interest part of one payment of a loan or investment of equal periodic payments."),
    ("IRR", "values;[guess]", FIN, "Gives the internal rate of return of a series of cash flows."),
    ("NPER", "rate;pmt;pv;[fv];[type]", FIN, "Gives the number of periods an investment of equal periodic payments needs at a fixed interest rate."),
    ("NPV", "rate;value1;value2;...", FIN, "Gives the net present value of an investment from a discount rate and a series of future cash flows."),
    ("PMT", "rate;nper;pv;[fv];[type]", FIN, "Gives the periodic payment of a loan with a fixed interest rate and equal payments."),
    ("PPMT", "rate;per;nper;pv;[fv];[type]", FIN, "Gives the repayment part of one payment of a loan or investment of equal periodic payments."),
    ("PV", "rate;nper;pmt;[fv];[type]", FIN, "Gives what a series of equal future payments is worth today."),
    ("RATE", "nper;pmt;pv;[fv];[type];[guess]", FIN, "Gives the interest rate per period of an annuity."),
    ("SLN", "cost;salvage;life", FIN, "Gives an asset's depreciation in one period by the straight-line method."),
    ("SYD", "cost;salvage;life;period", FIN, "Gives an asset's depreciation in one period by the sum-of-years'-digits method."),
    ("ISBLANK", "value", INFO, "Is TRUE when the value refers to an empty cell."),
    ("ISERR", "value", INFO, "Is TRUE when the value is any error other than #N/A."),
    ("ISERROR", "value", INFO, "Is TRUE when the value is any error."),
    ("ERROR.TYPE", "error_value", INFO, "Gives the number of an error value: 1 for #NULL! up to 7 for #N/A."),
    ("ISNA", "value", INFO, "Is TRUE when the value is the error #N/A."),
    ("ISNONTEXT", "value", INFO, "Is TRUE when the value is not text."),
    ("ISNUMBER", "value", INFO, "Is TRUE when the value is a number."),
    ("ISREF", "value", INFO, "Is TRUE when the value is a reference."),
    ("ISTEXT", "value", INFO, "Is TRUE when the value is text."),
    ("ISLOGICAL", "value", INFO, "Is TRUE when the value is a logical value."),
    ("N", "value", INFO, "Turns the value into a number: numbers stay, TRUE is 1, anything else 0."),
    ("TYPE", "value", INFO, "Gives the kind of the value: 1 number, 2 text, 4 logical, 16 error, 64 array."),
    ("ADDRESS", "row;column;[abs_type];[a1];[sheet]", LOOKUP, "Writes the address of a cell as text from its row and column numbers."),
    ("CHOOSE", "index;value1;value2;...", LOOKUP, "Gives the value of the list whose position is the index."),
    ("COLUMNS", "array", LOOKUP, "Gives the number of columns of a range or array."),
    ("HLOOKUP", "lookup_value;table;row_index;[range_lookup]", LOOKUP, "Looks for a value in the top row of a table and gives the value of the same column in the row given."),
    ("INDEX", "reference;row;[column];[area]", LOOKUP, "Gives the value at the row and column given within a range."),
    ("ROWS", "array", LOOKUP, "Gives the number of rows of a range or array."),
    ("VLOOKUP", "lookup_value;table;column_index;[range_lookup]", LOOKUP, "Looks for a value in the first column of a table and gives the value of the same row in the column given."),
    ("SUMIF", "range;criteria;[sum_range]", MATH, "Adds the numbers of the sum range (or of the range) in the places where the range matches the criteria, such as 5, \">5\", \"<>x\" or \"a*\"."),
    ("COUNTIF", "range;criteria", STAT, "Counts the cells of the range that match the criteria, such as 5, \">5\", \"<>x\" or \"a*\"."),
    ("SUMPRODUCT", "array1;array2;...", MATH, "Multiplies the values in the same places of ranges or arrays of one size and gives the sum of the products."),
    ("TEXT", "value;format_text", TEXT, "Gives the value as text in the number format given, such as \"0.00\" or \"yyyy-mm-dd\"."),
    ("SEARCH", "find_text;within_text;[start_num]", TEXT, "Gives the position of a text in another without regard to case; ? stands for any character and * for any run of them."),
    ("CEILING", "number;significance", MATH, "Rounds the number up to the nearest multiple of the significance."),
    ("FLOOR", "number;significance", MATH, "Rounds the number down to the nearest multiple of the significance."),
    ("LOOKUP", "lookup_value;lookup_vector;[result_vector]", LOOKUP, "Looks for a value in a sorted row or column and gives the value in the same place of the result row or column."),
    ("SUMSQ", "number1;number2;...", MATH, "Gives the sum of the squares of the numbers."),
    ("EVEN", "number", MATH, "Rounds the number away from zero to the nearest even whole number."),
    ("ODD", "number", MATH, "Rounds the number away from zero to the nearest odd whole number."),
    ("OFFSET", "reference;rows;columns;[height];[width]", LOOKUP, "Gives the reference moved by the rows and columns given from the top-left cell of a reference, with the height and width given or those of the reference."),
    ("INDIRECT", "ref_text;[a1]", LOOKUP, "Gives the reference a text names, such as \"B2\", \"Sheet2!A1:C3\" or, when a1 is FALSE, \"R2C3\" and \"R[-1]C\"."),
    ("MATCH", "lookup_value;lookup_array;[match_type]", LOOKUP, "Gives the position of a value in a row or column: exactly with type 0, else the largest value not above it (type 1, ascending) or the smallest not below it (type -1, descending)."),
    ("NA", "", INFO, "Gives the error #N/A, for a value that is not available."),
    ("SIGN", "number", MATH, "Gives 1 for a positive number, -1 for a negative one and 0 for zero."),
    ("SUBSTITUTE", "text;old_text;new_text;[instance]", TEXT, "Puts new text in place of each occurrence of the old text, or only of the occurrence given."),
    ("CLEAN", "text", TEXT, "Removes the characters that cannot be printed (codes 0 to 31) from the text."),
    ("MEDIAN", "number1;number2;...", STAT, "Gives the middle one of the numbers given, or the mean of the two middle ones."),
    ("ROW", "[reference]", LOOKUP, "Gives the row number of a reference, or of the cell holding the formula."),
    ("SUBTOTAL", "function;reference1;reference2;...", MATH, "Gives the AVERAGE, COUNT, COUNTA, MAX, MIN, PRODUCT, STDEV, STDEVP, SUM, VAR or VARP (function 1 to 11) of the references, leaving out the cells that are subtotals themselves and the rows a filter hides; 101 to 111 also leave out the rows hidden by hand."),
    ("COLUMN", "[reference]", LOOKUP, "Gives the column number of a reference, or of the cell holding the formula."),
]


def entry(name, args, description):
    return {"FullName": "%s(%s)" % (name, args), "Description": description}


def catalogue():
    names = [f[0] for f in FUNCTIONS]
    if len(set(names)) != len(names):
        raise SystemExit("a function is listed twice")
    root = [
        {"Name": "All", "Content": {n: entry(n, a, d) for n, a, _, d in FUNCTIONS}},
        {"Name": "Recently used", "Content": {}},
    ]
    for category in CATEGORIES:
        root.append({"Name": category,
                     "Content": {n: entry(n, a, d) for n, a, c, d in FUNCTIONS if c == category}})
    return root


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "TabulorViewerRes", "functionsData.plist")
    with open(out, "wb") as f:
        plistlib.dump(catalogue(), f, sort_keys=True)


if __name__ == "__main__":
    main()
