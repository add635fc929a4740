#pragma once
// Helpers of the customer, supplier and staff engine tests.
#include "core/base/refusal.h"
#include <QString>
#include <functional>

// The message of the refusal `f` throws; empty when it throws none.
inline QString refusalOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Refusal &r) {
        return r.message();
    }
    return {};
}
