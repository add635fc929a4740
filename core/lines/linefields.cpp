#include "core/lines/linefields.h"

namespace DocLines {

LineFields::LineFields(const QStringList &names, const QString &key) : m_names(names)
{
    m_key = at(key);
    m_goods = at(QStringLiteral("P_ID"));
    m_name = at(QStringLiteral("P_Name"));
    m_unit = at(QStringLiteral("T_P_Unit"));
    m_barcode = at(QStringLiteral("T_P_Tm"));
    m_mainUnit = at(QStringLiteral("P_Unit"));
    m_auxUnit = at(QStringLiteral("P_A_Unit"));
    m_unitConnec = at(QStringLiteral("Unit_Connec"));
    m_dj = at(QStringLiteral("dj"));
    m_sl = at(QStringLiteral("sl"));
    m_dzl = at(QStringLiteral("dzl"));
    m_bz = at(QStringLiteral("bz"));
    m_usefulLife = at(QStringLiteral("Useful_Life"));
    m_spec = at(QStringLiteral("P_Type"));
    m_model = at(QStringLiteral("P_Brand"));
}

int LineFields::at(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace DocLines
