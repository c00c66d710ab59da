#pragma once

namespace client {
class ClientCore
{
};
} // namespace client
