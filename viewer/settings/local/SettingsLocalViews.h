#pragma once
// The "Views Update" page of "View Options": how often the network view
// and the performance view update themselves, 1 to 10 minutes, or never.
// OK stores the viewer's options.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <array>
#include <cstdint>

struct CViewerSettings;

class CSettingsLocalViews : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsLocalViews(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Views Update"; }
    void Load(const CZandrelDoc& doc) override;
    bool ApplyOwn() override;

    // The network view's controls (1001, 1163, 1252, 1250), then the
    // performance view's (1002, 1166, 1253, 1251).
    struct Pair {
        QCheckBox* pBox;
        QSlider* pSlider;
        QLabel* pValue;
        QLabel* pUnit;
        int32_t CViewerSettings::*pField;
    };
    std::array<Pair, 2> m_arrPairs {};

private:
    void OnBoxClicked(Pair& pair);

    const SettingsContext& m_context;
};
