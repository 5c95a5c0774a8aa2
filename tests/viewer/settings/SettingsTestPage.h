#pragma once
// A settings page for the sheet tests (header only, for every test program
// of the folder): one field of the settings in a
// number box, loaded and written back; it may refuse to be left.
#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdint>

class CSettingsTestPage : public CSettingsPage {
public:
    CSettingsTestPage(const char* pszCaption, int32_t CZandrelDoc::*pField)
        : m_pValue(new QSpinBox(this)),
          m_strCaption(pszCaption),
          m_pField(pField)
    {
        m_pValue->setRange(0, 100000);
        (new QVBoxLayout(this))->addWidget(m_pValue);
        connect(m_pValue, &QSpinBox::valueChanged, this, [this] { SetModified(); });
    }

    QString Caption() const override { return m_strCaption; }
    void Load(const CZandrelDoc& doc) override
    {
        ++m_nLoads;
        const QSignalBlocker block(m_pValue);
        m_pValue->setValue(doc.*m_pField);
    }
    bool CanLeave() override { return m_bMayLeave; }
    void Apply(CZandrelDoc& doc) override
    {
        ++m_nApplies;
        doc.*m_pField = m_pValue->value();
    }

    QSpinBox* m_pValue;
    int m_nLoads = 0;
    int m_nApplies = 0;
    bool m_bMayLeave = true;

private:
    QString m_strCaption;
    int32_t CZandrelDoc::*m_pField;
};
