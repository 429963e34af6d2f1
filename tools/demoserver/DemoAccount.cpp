// The account's two forms: a password change (character field 61) and a
// character's deletion (field 62) are granted when they carry the personal
// number and the account text of the log-in record this session was sent,
// and refused otherwise. Any password logs in, so a new one changes
// nothing; a deleted character's card stays empty at later log-ins.
#include <string>

#include "core/ByteReader.h"
#include "demoserver/DemoArea.h"
#include "demoserver/DemoServer.h"
#include "intro/AccountRecord.h"

namespace {

// The command that carries a character field, the two forms' fields and
// their replies.
enum : uint8_t {
    kCmdFieldSend = 53, kFieldPassword = 61, kFieldDeletion = 62, kReplyPassword = 123, kReplyDeletion = 124
};

class CDemoAccount : public CDemoArea {
public:
    using CDemoArea::CDemoArea;

    bool Handle(const uint8_t* p, size_t n) override
    {
        if (p[0] != kCmdFieldSend || n < 2 || (p[1] != kFieldPassword && p[1] != kFieldDeletion))
            return false;
        // [53][field][personal number, 15][account text, 10], field 61 then
        // the new password (10).
        CByteReader r(p + 2, n - 2);
        const std::string number = r.FixedString(AccountRecord::kResidentNumberSize);
        const std::string account = r.FixedString(AccountRecord::kPasswordSize);
        const std::string ownNumber = Own(AccountRecord::kResidentNumber, AccountRecord::kResidentNumberSize);
        // Before a log-in nothing is the account's own.
        const bool own = r.Ok() && !ownNumber.empty() && number == ownNumber &&
                         account == Own(AccountRecord::kPassword, AccountRecord::kPasswordSize);
        if (own && p[1] == kFieldDeletion)
            m_server.DeletePlayed();
        m_server.Send({p[1] == kFieldPassword ? kReplyPassword : kReplyDeletion, static_cast<uint8_t>(own ? 1 : 0)});
        return true;
    }

private:
    std::string Own(size_t offset, size_t size) const
    {
        const AccountRecord& login = m_server.LoginRecord();
        CByteReader r(login.bytes.data() + offset, login.bytes.size() - offset);
        return r.FixedString(size);
    }
};

}  // namespace

std::unique_ptr<CDemoArea> MakeDemoAccount(CDemoServer& server)
{
    return std::make_unique<CDemoAccount>(server);
}
