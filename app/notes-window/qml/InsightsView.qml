// The statistics page: time saved against typing, four figures of the last seven days, and the
// words of each day as a column chart or a table.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Flickable {
    id: page
    required property QtObject insights
    property bool showsTable: false
    contentHeight: column.implicitHeight + 88
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    readonly property KitScrollBar scrollBar: KitScrollBar { view: page; scrolls: qsTranslate("Quillory", "Insights") }
    // The window makes the page at each showing: the chart, and figures of the current day (the
    // page may have been away over midnight).
    Component.onCompleted: insights.refresh()

    Column {
        id: column
        x: Math.max(48, (page.width - width) / 2)
        y: 44
        width: Math.min(720, page.width - 96)
        spacing: 28

        Column {
            spacing: 4
            Text {
                text: qsTranslate("Quillory", "Insights")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(26, Font.DemiBold)
                color: Tokens.ink
            }
            Text {
                text: qsTranslate("Quillory", "The last 7 days, worked out from your notes on this computer.")
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(13)
                color: Tokens.inkTertiary
            }
        }

        Column {
            spacing: 6
            Text { text: qsTranslate("Quillory", "Time saved"); textFormat: Text.PlainText; font: Tokens.textScale, Tokens.appFont(13, Font.Medium); color: Tokens.inkSecondary }
            Text { objectName: "timeSaved"; text: page.insights.timeSaved; textFormat: Text.PlainText; font: Tokens.textScale, Tokens.appFont(56, Font.DemiBold); color: Tokens.ink }
            Text {
                text: qsTranslate("Quillory", "Compared with typing the same words at %1 words a minute.").arg(40)
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(12.5)
                color: Tokens.inkTertiary
            }
        }

        Row {
            id: cards
            width: parent.width
            spacing: 10
            Repeater {
                model: page.insights.cards
                Rectangle {
                    required property var modelData
                    width: (cards.width - 30) / 4
                    height: cardColumn.implicitHeight + 28
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: Tokens.hairline
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title + ": " + modelData.value
                    Column {
                        id: cardColumn
                        x: 14; y: 14
                        width: parent.width - 28
                        spacing: 6
                        Text { width: parent.width; text: modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; font: Tokens.textScale, Tokens.appFont(12); color: Tokens.inkTertiary }
                        Text { width: parent.width; text: modelData.value; textFormat: Text.PlainText; elide: Text.ElideRight; font: Tokens.textScale, Tokens.appFont(22, Font.DemiBold); color: Tokens.ink }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: chartColumn.implicitHeight + 40
            radius: 13
            color: "transparent"
            border.width: 1
            border.color: Tokens.hairline
            Column {
                id: chartColumn
                x: 20; y: 20
                width: parent.width - 40
                spacing: 18
                Item {
                    width: parent.width
                    height: picker.height
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTranslate("Quillory", "Words per day")
                        textFormat: Text.PlainText
                        font: Tokens.textScale, Tokens.appFont(14.5, Font.DemiBold)
                        color: Tokens.ink
                    }
                    Row {
                        id: picker
                        anchors.right: parent.right
                        spacing: 4
                        BarButton { objectName: "chartButton"; kind: page.showsTable ? "plain" : "outlined"; barHeight: 24; text: qsTranslate("Quillory", "Chart"); onClicked: page.showsTable = false }
                        BarButton { objectName: "tableButton"; kind: page.showsTable ? "outlined" : "plain"; barHeight: 24; text: qsTranslate("Quillory", "Table"); onClicked: page.showsTable = true }
                    }
                }

                // The chart: one column per day, today last; the busiest day keeps its label.
                Item {
                    objectName: "chart"
                    visible: !page.showsTable
                    width: parent.width
                    height: 180
                    Accessible.role: Accessible.Chart
                    Accessible.name: qsTranslate("Quillory", "Words per day")
                    property int hovered: -1
                    Row {
                        id: bars
                        width: parent.width
                        height: parent.height - labels.height - 8
                        Repeater {
                            model: page.insights.perDay
                            Item {
                                id: day
                                required property var modelData
                                required property int index
                                objectName: "day-" + index
                                readonly property real available: bars.height - 20
                                readonly property real barHeight: modelData > 0 ? Math.max(2, available * modelData / page.insights.top) : 0
                                width: bars.width / 7
                                height: bars.height
                                Accessible.role: Accessible.StaticText
                                Accessible.name: qsTranslate("Quillory", "%1: %2").arg(page.insights.dayLabels[index]).arg(KitFormat.count("%n word", "%n words", modelData))
                                HoverHandler {
                                    onHoveredChanged: {
                                        if (hovered) day.parent.parent.hovered = day.index
                                        else if (day.parent.parent.hovered === day.index) day.parent.parent.hovered = -1
                                    }
                                }
                                Rectangle {
                                    id: bar
                                    objectName: "bar"
                                    anchors.bottom: parent.bottom
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 22
                                    height: day.barHeight
                                    radius: Math.min(4, height / 2)
                                    color: Tokens.accent
                                    opacity: day.parent.parent.hovered < 0 || day.parent.parent.hovered === day.index ? 1 : 0.45
                                }
                                Text {
                                    objectName: "value"
                                    visible: day.modelData > 0 && (day.index === page.insights.peak || day.parent.parent.hovered === day.index)
                                    anchors.bottom: bar.top
                                    anchors.bottomMargin: 6
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: Number(day.modelData).toLocaleString(Qt.locale(), "f", 0)
                                    textFormat: Text.PlainText
                                    font: Tokens.textScale, Tokens.appFont(11.5, Font.Medium)
                                    color: day.parent.parent.hovered === day.index ? Tokens.ink : Tokens.inkSecondary
                                }
                            }
                        }
                    }
                    Rectangle { anchors.bottom: bars.bottom; width: parent.width; height: 1; color: Tokens.hairline }
                    Row {
                        id: labels
                        anchors.bottom: parent.bottom
                        width: parent.width
                        Repeater {
                            model: page.insights.dayLabels
                            Text {
                                required property string modelData
                                required property int index
                                width: labels.width / 7
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData
                                textFormat: Text.PlainText
                                font: Tokens.textScale, Tokens.appFont(11, index === 6 ? Font.Medium : Font.Normal)
                                color: index === 6 ? Tokens.inkSecondary : Tokens.inkTertiary
                            }
                        }
                    }
                }

                // The table: today first.
                Column {
                    objectName: "table"
                    visible: page.showsTable
                    width: parent.width
                    Repeater {
                        model: 7
                        Item {
                            required property int index
                            readonly property int day: 6 - index
                            width: parent.width
                            height: Math.max(dayName.implicitHeight, count.implicitHeight) + 16
                            Text { id: dayName; anchors.verticalCenter: parent.verticalCenter; text: page.insights.dayLabels[parent.day]; textFormat: Text.PlainText; font: Tokens.textScale, Tokens.appFont(13); color: Tokens.ink }
                            Text { id: count; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: Number(page.insights.perDay[parent.day]).toLocaleString(Qt.locale(), "f", 0); textFormat: Text.PlainText; font: Tokens.textScale, Tokens.appFont(12.5, Font.Normal, true); color: Tokens.inkSecondary }
                            Hairline { visible: parent.day > 0; anchors.bottom: parent.bottom; width: parent.width }
                        }
                    }
                }
            }
        }
    }
}
