/*
 * Writes notices as unformatted output, so a stream's width or fill never pads them.
 */
#include "notice.h"

#include <ostream>

namespace dlist {

void writeNotice(std::ostream& err, std::string_view notice)
{
    err.write(notice.data(), static_cast<std::streamsize>(notice.size()));
    err.flush();
}

}  // namespace dlist
