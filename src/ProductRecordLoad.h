// The main window's loading sequence of the product record: the service first, the
// layout's configure labels as the fallback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CConfigure.h"

namespace qm {

// The outcome of the main window's loading sequence: the record, and the ids as the
// layout gave them (the request line logs these, before any 64-bit adjustment).
struct ProductRecordLoad {
  std::unique_ptr<CConfigure> record;
  int32_t layoutDownloaderId = 0;
  int32_t layoutSiteId = 0;
  int32_t layoutLanguageId = 0;
};

// The whole loading sequence: ids from the layout, up to three service attempts, the
// layout as the fallback.
ProductRecordLoad loadProductRecord(const ILabelSource& layout,
                                    ConfigureEnvironment environment = ConfigureEnvironment::defaults());

// " Request For Product Config -- [Downloader Id]: .. [Site Id]: .. [Language Id]: .."
std::string requestLine(int32_t downloaderId, int32_t siteId, int32_t languageId);

}  // namespace qm
