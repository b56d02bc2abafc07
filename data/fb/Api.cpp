/*
 * Gives the data layer shared handles to the Firebird client's master, utility and dispatcher
 * interfaces, a status object whose wrapper throws, and the conversion of a failed status into
 * fb::Error carrying the formatted text, the SQL code and the first GDS code.
 */
#include "Api.h"

#include "text/Win1252.h"

#include <ibase.h>

#include <cstring>

#include <vector>

namespace fb {

namespace api {

Firebird::IMaster *master()
{
    // Function-local statics are initialised once, on the first call, so every caller gets the
    // same interface.
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *p = master()->getDispatcher();
    return p;
}

Status::Status()
    : status_(master()->getStatus())
    , wrapper_(status_)
{
}

Status::~Status()
{
    status_->dispose();
}

} // namespace api

Error::Error(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , sqlCode_(sqlCode)
    , gdsCode_(gdsCode)
{
}

Error Error::fromStatus(const Firebird::IStatus *status)
{
    auto *st = const_cast<Firebird::IStatus *>(status);
    char buffer[4096];
    api::util()->formatStatus(buffer, sizeof buffer, st);
    const ISC_STATUS *vector = reinterpret_cast<const ISC_STATUS *>(st->getErrors());
    const int sqlCode = int(isc_sqlcode(vector));
    // The GDS code is taken only when the vector starts with a GDS argument; otherwise it is 0.
    const long gds = vector[0] == isc_arg_gds ? long(vector[1]) : 0;
    // The server's texts are in the connection's character set; its own
    // messages are ASCII, names of objects may be Windows-1252.
    return Error(text::win1252::decode(buffer, int(std::strlen(buffer))).trimmed(), sqlCode, gds);
}

} // namespace fb
