#pragma once
// liftctl's words for a failure of the line to the unit: one English sentence per Error, naming
// the device or address and what to do about it.

#include <string>

#include "base/result.h"

namespace liftdesk {

std::string lineFailureText(const Error& error);

// Why a name is not a network port name: "\"tcp://converter\" is not a network port name
// (tcp://HOST:PORT): the port is missing: add :PORT." (an rfc2217:// name is told its own form);
// "" for a well-formed one.
std::string tcpNameText(const std::string& name);

// A tcp:// converter that speaks Telnet: "the converter speaks Telnet/RFC 2217: use rfc2217://HOST:PORT".
std::string telnetConverterText();

}  // namespace liftdesk
