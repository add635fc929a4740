#include "backoffice/main/kvapplication.h"
#include "backoffice/main/unit1.h"
#include <exception>

bool KvApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        TForm1::ApplicationEvents1Exception(e);
    } catch (...) {
        TForm1::ApplicationEvents1Exception(std::runtime_error("未知错误"));
    }
    return false;
}
