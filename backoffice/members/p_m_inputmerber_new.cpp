#include "backoffice/members/p_m_inputmerber_new.h"
#include "backoffice/members/engine/memberimport.h"

TF_M_InputMerber_New::TF_M_InputMerber_New(QWidget *parent)
    : TKvSheetImportDialog(QStringLiteral("导入会员信息"), MemberImport::Captions(), MemberImport::Id, parent)
{
    setObjectName(QStringLiteral("F_M_InputMerber_New"));
    codeMissingText = MemberImport::NoIdText;
}

SheetImport::Outcome TF_M_InputMerber_New::RunImport(const SheetData &sheet, const QList<int> &mapping,
                                                     const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    return MemberImport::Run(sheet, mapping, log, progress);
}
