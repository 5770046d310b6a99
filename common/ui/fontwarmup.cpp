#include "ui/fontwarmup.h"

#ifdef LX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace lx::ui {

FontWarmUp::FontWarmUp()
{
#ifdef LX_HAVE_FONTCONFIG
    // The toolkit reads the same configuration later and finds it loaded.
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace lx::ui
