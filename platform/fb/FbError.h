#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fb {

// The one failure type of the Firebird layer: the server's formatted status
// text plus its error codes, SQLCODE and SQLSTATE. Errors raised by the layer
// itself (not connected, unknown field, ...) carry no codes.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, std::vector<std::intptr_t> codes = {},
                   int sqlCode = 0, std::string sqlState = {});

    // The isc_arg_gds codes of the status vector, outermost first.
    const std::vector<std::intptr_t>& Codes() const { return codes_; }
    int SqlCode() const { return sqlCode_; }
    const std::string& SqlState() const { return sqlState_; }

    bool Has(std::intptr_t code) const;
    // The connection to the server is gone (network error, shutdown).
    bool ConnectionLost() const;

  private:
    std::vector<std::intptr_t> codes_;
    int sqlCode_;
    std::string sqlState_;
};

}  // namespace fb
