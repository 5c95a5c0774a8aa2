#pragma once
// A list exported as comma- or tab-separated text: the header line, then one
// line per row, each ending with CR LF, UTF-8 without byte-order mark.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The separator of an export: TAB when the chosen filter is the text one
// ("*.txt"), "," for the CSV filter; with no filter chosen, by the final
// extension of the path (".txt" TAB, any letter case), else ",".
char ExportSeparator(std::string_view strChosenFilter, std::string_view strPath);

// One cell as written. A cell that a spreadsheet would run as a formula
// (beginning with "=", "+", "-", "@", TAB or CR, and not a plain decimal
// number as a whole: "-5" and "+3.25" stay numbers, "-inf" does not; with
// TAB also after leading double quotes) gets a "'" in front. Then, with ",": in
// double quotes, every '"' inside doubled (RFC 4180), every cell alike;
// with TAB: TAB, CR and LF become blanks.
std::string ExportCell(std::string_view strCell, char chSeparator);

// The whole file's text.
std::string BuildListExport(const std::vector<std::string>& arrHeader,
                            const std::vector<std::vector<std::string>>& arrRows, char chSeparator);
// The same with rows that are read one at a time, as views: fnRow(n, cells)
// fills cells (cleared first) with the texts of row n of nRows, which last
// until the next call.
std::string BuildListExport(const std::vector<std::string>& arrHeader, size_t nRows,
                            const std::function<void(size_t, std::vector<std::string_view>&)>& fnRow, char chSeparator);

// A page's plain text as such a file: each line a row, its cells split at
// the marker "[sep]" and at the TABs between the cells of a table, each
// cell the value it shows (the page's empty-value marker, a lone no-break
// space, is empty; the backslashes the page puts before '"', "'" and ";"
// go) as ExportCell writes it; every line ends with CR LF, and an empty
// line stays empty.
std::string BuildTextExport(std::string_view strText, char chSeparator);

// Writes the text to strPath, creating the file or replacing it whole
// (through a temporary in the same folder). 0 or an errno value.
int WriteListExport(const std::string& strPath, const std::string& strText);
