#pragma once

// Inside the layer only: the service manager attachment behind fb::Service,
// shared by its actions.

#include "platform/fb/FbMaster.h"

namespace fb::detail {

class ServiceHandle {
  public:
    Ref<Firebird::IService> service;
};

}  // namespace fb::detail
