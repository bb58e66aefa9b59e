/*
 * Builds the default document name and the load mask from the default extension, each cut to its
 * buffer's size.
 */
#include "files/document_name.h"

#include <cstdio>

#include "config_record.h"

namespace kevo {

void set_default_document_name()
{
    std::snprintf(document_name, sizeof document_name, "NONAME%s", shared::default_extension);
}

void set_default_file_mask() { std::snprintf(file_mask, sizeof file_mask, "*%s", shared::default_extension); }

}  // namespace kevo
