#include "backoffice/documents/docheader.h"
#include "core/admin/sysparams.h"
#include <QLabel>
#include <QLineEdit>

DocHeader::DocHeader(const Setup &setup, const Fields &fields, QObject *parent)
    : QObject(parent), m_setup(setup), m_fields(fields)
{
}

PartnerStore DocHeader::store() const { return m_setup.supplier ? PartnerStore::suppliers() : PartnerStore::customers(); }

QString DocHeader::balanceCaption(bool supplier, Currency balance)
{
    if (supplier) return balance >= Currency() ? QStringLiteral("我方欠款：") : QStringLiteral("我方预付：");
    return balance >= Currency() ? QStringLiteral("客户欠款：") : QStringLiteral("客户预付：");
}

Currency DocHeader::shownBalance() const
{
    const Currency v = Currency::fromString(m_fields.balance->text());
    return m_fields.balanceLabel->text() == balanceCaption(Currency(-1)) ? -v : v;
}

void DocHeader::showBalance(Currency balance)
{
    const int dec = m_setup.balanceDecimals >= 0 ? m_setup.balanceDecimals : SysParams::moneyDecimals();
    m_fields.balanceLabel->setText(balanceCaption(balance));
    m_fields.balance->setText(balance.abs().format(dec));
}

void DocHeader::clearPartner()
{
    m_partnerId.clear();
    for (QLineEdit *e : {m_fields.name, m_fields.contact, m_fields.phone, m_fields.address})
        if (e) e->clear();
    showBalance(Currency());
}

std::optional<PartnerRow> DocHeader::load(const QString &id)
{
    const PartnerStore s = store();
    std::optional<PartnerRow> row;
    try {
        const QString code = id.isEmpty() ? s.DefaultCode() : id;
        if (!code.isEmpty()) row = s.Find(code);
    } catch (...) {
        clearPartner();
        throw;
    }
    if (!row) {
        clearPartner();
        return row;
    }
    m_partnerId = row->id;
    m_fields.name->setText(row->name);
    if (m_fields.contact) m_fields.contact->setText(row->linkman);
    if (m_fields.phone) m_fields.phone->setText(row->tel);
    if (m_fields.address) m_fields.address->setText(row->address);
    showBalance(row->balance);
    return row;
}

QString DocHeader::currentName() const
{
    const auto row = store().Find(m_partnerId);
    return row ? row->name : QString();
}

