#pragma once

// CIpsetView (template 104), the IP address change page "ＩＰアドレス変更":
// changes the IP address, subnet mask, default gateway and DHCP use of the
// device the main page handed over.

#include "skyvane/forms/ip_change_form.h"
#include "skyvane/pages/skyvane_page.h"

#include <QLineEdit>
#include <array>
#include <memory>

namespace Ui {
class IpsetView;
}

namespace skyvane {

class CIpsetView : public SkyvanePage {
    Q_OBJECT

public:
    explicit CIpsetView(PageHost& host, QWidget* parent = nullptr);
    ~CIpsetView() override;

    void Fill(const IpChangeTarget& target);
    void ApplyDhcp();
    void Change();

protected:
    void OnResult(const MessageBlock& result) override;

private:
    IpChangeFields Fields() const;

    std::unique_ptr<Ui::IpsetView> ui_;
    std::array<QLineEdit*, 4> ip_{}, mask_{}, gateway_{};
    std::string mac_;
    std::string systemName_;
};

} // namespace skyvane
