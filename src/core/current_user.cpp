/*
 * Holds the run's single current user in a function-local static, created on first use, which
 * every getter and setter shares.
 */
#include "core/current_user.h"

namespace lirma::core {

namespace {
CurrentUserInfo& storage()
{
    static CurrentUserInfo user;
    return user;
}
} // namespace

const CurrentUserInfo& CurrentUser() { return storage(); }

void SetCurrentUser(const CurrentUserInfo& user) { storage() = user; }

void ClearCurrentUser() { storage() = CurrentUserInfo{}; }

} // namespace lirma::core
