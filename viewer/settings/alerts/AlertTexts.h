#pragma once
// The alert texts a server's settings keep for the service: the six
// severity words, the fifteen alert titles and the fifteen descriptions.
// The viewer owns them: their first entries always equal its string table.
class CZandrelDoc;

// Makes entry i of each list equal to the string table's text i (severity
// words, then titles, then descriptions): appended when the list holds
// exactly i entries, replaced when it differs; entries past the defaults
// stay. True when anything was appended or replaced.
bool BringAlertTextsInLine(CZandrelDoc& doc);
