#include "parametercommands.h"

#include "enterappellations.h"
#include "entercolor.h"
#include "listproducer.h"
#include "shell/mainview.h"
#include "treemisc.h"

ParameterCommands::ParameterCommands(MainView &main, TDataModule1 &data)
    : m_main(main)
    , m_data(data)
{
}

void ParameterCommands::attach(CommandSet &set)
{
    set.bind(QStringLiteral("Popup_Param_Producer"), [this] { run<TListProducer>(); });
    set.bind(QStringLiteral("Popup_Param_Compagny"), [this] { run<TListCompagny>(); });
    set.bind(QStringLiteral("Popup_Param_Appellations"), [this] { run<TEnterAppellations>(); });
    set.bind(QStringLiteral("Popup_Param_Misc"), [this] { run<TTreeMisc>(); });
    set.bind(QStringLiteral("Popup_Param_Color"), [this] { run<TEnterColor>(); });
}

template <class Window>
void ParameterCommands::run()
{
    {
        Window window(m_data, m_main.widget());
        window.exec();
    }
    m_main.RefreshWineList(m_main.currentWine(), false, true, true);
}
