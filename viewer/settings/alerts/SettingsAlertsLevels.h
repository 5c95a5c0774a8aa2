#pragma once
// The design of the "Usage Options" and "Errors Options" pages of
// "Severity Options": five levels, Low to Severe, kept in order. Whenever a
// level changes (typed digit by digit, arrows, or set by another level),
// every lower level above it and every higher level below it take its
// value. The arrows go from 0 to 99; up to four digits may be typed and are
// stored as typed. "Set default" sets 0, 20, 40, 60, 80, Low first.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QSpinBox>

#include <array>
#include <string>
#include <vector>

class CSettingsAlertsLevels : public CSettingsPage {
    Q_OBJECT
public:
    struct Design {
        const char* pszCaption;
        const char* pszIntro;
        const char* pszMeasure; // "usage" or "errors"
        const char* pszUnit;    // "%." or "p/s."
        std::vector<std::string> CZandrelDoc::*pLevels;
    };
    CSettingsAlertsLevels(const Design& design, QWidget* pParent);

    QString Caption() const override { return m_design.pszCaption; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;
    void SetDefault();

    std::array<QSpinBox*, 5> m_arrLevels {}; // 1035 to 1039, Low to Severe

private:
    void OnLevelChanged(size_t nLevel);
    Design m_design;
};
