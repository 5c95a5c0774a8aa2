#include "viewer/FontSubstitution.h"

#include <QFont>
#include <QString>

namespace {

constexpr FontSubstitute kSubstitutes[] = {
    {"Tahoma", "Tahoma"},               // Wine's outline Tahoma
    {"MS Sans Serif", "Tahoma"},        // Wine ships this one as a bitmap face only
    {"Arial", "Liberation Sans"},       // same metrics
    {"Verdana", "DejaVu Sans"},
    {"Impact", "DejaVu Sans"},
};

} // namespace

std::span<const FontSubstitute> FontSubstitutes()
{
    return kSubstitutes;
}

void InstallFontSubstitutions()
{
    for (const FontSubstitute& s : kSubstitutes) {
        const QString strFamily = QString::fromLatin1(s.pszFamily);
        const QString strFace = QString::fromLatin1(s.pszFace);
        if (strFamily != strFace)
            QFont::insertSubstitution(strFamily, strFace);
    }
}
