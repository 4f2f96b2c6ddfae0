<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>kt</name>
    <message>
        <source>串口：设备路径（/dev/ttyUSB0）或 COMn（经 ports.set 对应设备）。默认取 comm.set。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率：9600、19200 或 38400。默认取 comm.set。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址（站号）1-250。默认取 ModSet.set。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序目录，其中的 comm.set、ModSet.set、ports.set 给出默认值，page.txt 也写在这里。默认与 kt3650 相同：kt3650ctl 所在目录，安装后为用户数据目录 ~/.local/share/kt3650。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以 JSON 输出（live 为每行一个 JSON 对象）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在标准错误上输出 kt.* 日志的详细信息。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQLite 档案文件（不存在时新建）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用程序目录中 archive.set 指定的档案（PostgreSQL 或 archive.sqlite）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把记录写入该 CSV 文件（UTF-8）；- 为标准输出，结果行则写到标准错误。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偏差超过 --max-offset 时，把本机时间写入记录仪并读回核对。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>允许的偏差（秒），默认 2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读数次数，默认 0：直到 Ctrl+C 或 SIGTERM。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>两次读数开始之间的毫秒数，默认 1000。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入档案时记录仪的名称；默认取 recorders.set 中该串口和站号的名称，或“COM1-2号站”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把解码后的记录写入该 EXCEL 数据表（与“处理并导出EXCEL”相同）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把原始数据文本（与“数据源”区相同）写入该文件；- 为标准输出。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪的名称（与存入档案时相同，如“COM1-2号站”）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始时间（记录仪时间）：yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;；默认最早。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束时间，含；只给日期时到当天结束；默认最晚。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KT3650 温湿度记录仪命令行工具：无人值守的下载、校时和实时采集。

子命令：
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
“kt3650ctl 子命令 --help”列出该子命令的选项。
退出码：0 成功，1 其他失败，2 用法错误，3 串口无法打开，4 记录仪无应答，5 下载未通过检查。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>info、download、clock、live 或 export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出的语言：zh 或 en。默认按 LC_ALL、LC_MESSAGES、LANG：英文环境为 en，否则 zh。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::Language</name>
    <message>
        <source>无法读取%1（%2），界面使用中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1的内容无法识别，界面使用中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>找不到英文翻译 %1.qm（已查找 %2），界面使用中文</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::LanguageSetting</name>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言设置保存失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言设置已保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言设置已保存，下次启动程序时生效</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::MainWindow</name>
    <message>
        <source>跟随系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>语言 / Language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
