// Test support shared by the spreadsheet engine's test executables.
