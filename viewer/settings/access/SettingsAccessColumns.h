#pragma once
// The column page of an export option sheet: per exported object (chosen
// in a drop-down list whose entries describe themselves as the pointer
// moves over them) a check list of its columns by position, "Check all"
// and "Uncheck all", the column under the pointer described below the
// list. The page works on copies of the four column lists that OK writes
// whole. The SQL page also has "Keep unexist records" per table, stored on
// OK without making Apply available.
//
// A stored list shorter than the page's columns shows the missing
// positions cleared and is stored with empty entries for them; a position
// the page does not offer (ports 20) keeps what the list holds.
#include "viewer/settings/access/AccessColumns.h"
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CLinkLabel;

class CSettingsAccessColumns : public CSettingsPage {
    Q_OBJECT
public:
    CSettingsAccessColumns(ExportKind kind, QWidget* pParent = nullptr);

    QString Caption() const override { return m_kind == ExportKind::Html ? "Pages" : "Tables"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    void SelectObject(int nIndex);
    void CheckAll(bool bTicked);

    QComboBox* m_pObject;      // 1058
    QLabel* m_pDescription;    // 1035
    QListWidget* m_pColumns;   // 1039
    QCheckBox* m_pKeep;        // 1001, SQL only
    CLinkLabel* m_pCheckAll;   // 1056
    CLinkLabel* m_pUncheckAll; // 1057

private:
    void ShowDescription(const QString& strText);
    void OnColumnChanged(QListWidgetItem* pItem);
    std::vector<std::string>& Copy() { return m_arrCopies[size_t(m_pObject->currentIndex())]; }
    const ExportObject& Object() const { return m_arrObjects[size_t(m_pObject->currentIndex())]; }

    ExportKind m_kind;
    std::span<const ExportObject> m_arrObjects;
    std::array<std::vector<std::string>, 4> m_arrCopies;
    std::array<int32_t, 4> m_arrKeep {};
    bool m_bFilling = false;
};
