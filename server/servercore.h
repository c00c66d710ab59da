#pragma once

namespace server {
class ServerCore
{
};
} // namespace server
