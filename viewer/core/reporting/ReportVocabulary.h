#pragma once
// The vocabulary of user-defined reports, shared by their engine and their
// editor: the sources, the fields of each source and the conditions, each a
// string id whose text is its name, "\n", its description (conditions have
// a name only).
#include <string>
#include <vector>

enum ReportSource : int {
    REPORT_SOURCE_DEVICES = 10085,
    REPORT_SOURCE_PORTS = 10086,
    REPORT_SOURCE_NODES = 10087,
};

enum ReportCondition : int {
    REPORT_CONDITION_NONE = 10144,
    REPORT_CONDITION_EQUAL = 10145,
    REPORT_CONDITION_NOT_EQUAL = 10146,
    REPORT_CONDITION_LIKE = 10147,
    REPORT_CONDITION_NOT_LIKE = 10148,
    REPORT_CONDITION_LOWER_THAN = 10149,
    REPORT_CONDITION_HIGHER_THAN = 10150,
};

// The fields whose values are moments, stored as decimal seconds since 1970.
enum ReportDateField : int {
    REPORT_FIELD_DEVICE_FIRST_SEEN = 10111,
    REPORT_FIELD_DEVICE_LAST_SEEN = 10112,
    REPORT_FIELD_PORT_FIRST_SEEN = 10132,
    REPORT_FIELD_PORT_LAST_SEEN = 10133,
    REPORT_FIELD_NODE_FIRST_SEEN = 10142,
    REPORT_FIELD_NODE_LAST_SEEN = 10143,
};

// The three sources in order.
const std::vector<int>& ReportSources();
// The seven conditions in order, None first.
const std::vector<int>& ReportConditions();
// The fields of a source in id order; empty for an unknown source.
const std::vector<int>& ReportFieldsOf(int nSource);
// The source a field belongs to; 0 for an id that is no field.
int ReportFieldSource(int nField);
bool IsReportDateField(int nField);

// The name (text before the first "\n") and the description (after it) of
// a source, field or condition; empty for an unknown id.
std::string ReportTermName(int nId);
std::string ReportTermDescription(int nId);
