#pragma once

// Helpers that the areal model window's files (f_amodel.cpp, f_amodelpoint.cpp,
// f_amodelplane.cpp) share; private to app/arealmodel.

#include "core/text/numbertext.h"

#include <QLineEdit>
#include <QString>

#include <string>

namespace quelmora::amodelform {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

inline float Val(const QLineEdit* box)
{
    return static_cast<float>(text::LeadingNumber(box->text().toStdString()));
}

} // namespace quelmora::amodelform
