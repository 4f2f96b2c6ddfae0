<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Station</name>
    <message>
        <source>设备地址“%1”无效：应为1到250的整数，命令未发送</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt</name>
    <message>
        <source>%1 分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  测点：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  限值：%1 至 %2，报警延时 %3 分钟（%4）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>累计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  限值：未设</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  这段时间内通道设置有 %1 次变化，每条读数按当时的设置判断</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  没有读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  条数 %1，最小 %2（%3），最大 %4（%5），平均 %6，标准差 %7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  平均动力学温度（MKT）%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  超上限 %1，超下限 %2，范围内 %3%，%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报警（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  校准：读数 × %1 + %2，证书 %3，校准日期 %4，到期 %5%6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；统计与超限按校准后的值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  注意：校准已过期（证书 %1，到期 %2，今天 %3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1 %2 至 %3，%4 条，%5，峰值 %6（%7）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超上限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超下限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来源：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载检查：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录：%1 条，%2 至 %3，间隔 %4 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录：0 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>露点：最小 %1，最大 %2，平均 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>绝对湿度：最小 %1，最大 %2，平均 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每日：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 最小 %2 最大 %3 平均 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MKT %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 超限 %1 次 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::Archive</name>
    <message>
        <source>档案 %1：%2失败：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少 Qt 数据库驱动 %1（软件包 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>建立或升级档案结构</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案的结构版本为%1，本程序只认识到版本%2，请使用较新的程序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案的结构版本“%1”无效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检查档案结构</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案中有本程序没有建立的触发器或视图（%1），不予使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（档案文件已损坏：%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入了 %1 条，档案中却多了 %2 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入通道设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取通道设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录不按时间先后，档案的索引已损坏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录不按时间先后（档案文件已损坏：%1）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::ArchiveCommands</name>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案设置文件 %1 无效（%2），使用程序目录下的 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪名称文件 %1 有%2行无法读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪名称不能为空，站号须为1到250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪名称未能保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪名称已保存：COM%1 %2号站 为“%3”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案设置未能保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有可用的密钥环，数据库密码未保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据库密码未能存入密钥环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据库密码已存入密钥环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有可存入档案的记录，请先读取记录并处理数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入档案失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录未能存入档案，档案保持原样</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”存入档案：新增%2条，已有%3条，时间无效%4条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间格式应为 2024-05-17 08:30 或 2024-05-17</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案无法读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案中没有“%1”的记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案“%1” %2 至 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（其间测点类型有变化，按第一条记录的类型显示）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清指针</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案：%1
记录仪：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案已保存记录仪中的全部%1条记录。
确定要%2吗？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”已取消，未发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪没有回答记录条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪的第一条或最后一条记录读不出有效时间</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::ArchivePanel</name>
    <message>
        <source>档案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存入档案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每次处理数据后存入档案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看的记录仪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看起始时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看结束时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看档案</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据库密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存密码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>审计记录</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::ArchiveSettings</name>
    <message>
        <source>第%1行不是 &quot;名称&quot;,&quot;值&quot; 的形式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知的档案类型 &quot;%1&quot;（可用 sqlite 或 postgresql）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口 &quot;%1&quot; 不在 1 到 65535 之间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知的设置项 &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::AuditDialog</name>
    <message>
        <source>审计记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>事件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>至</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本地时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原因</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>审计记录状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>核对摘要链</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间格式应为 2026-12-31 08:30 或 2026-12-31</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>审计记录无法读取：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出审计记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已导出%1条到 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未能导出到 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>审计记录完整：%1条，摘要链无断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>审计记录在第%1条断开：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::CliArguments</name>
    <message>
        <source>记录条数、指针、页数、记录间隔、记录仪时钟及其与本机的偏差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取全部记录，解码，检查，存入档案，写出 CSV、EXCEL 数据表和原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读记录仪时钟；--sync 在偏差超过 --max-offset 秒时按本机时间校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时采集，每次读数一行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把档案中一台记录仪一段时间的记录写入 CSV 文件（不用串口）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口：设备路径（/dev/ttyUSB0）或 COMn（经 ports.set 对应设备）。默认取 comm.set。</source>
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
        <source>输出的语言：zh 或 en。默认按 LC_ALL、LC_MESSAGES、LANG：英文环境为 en，否则 zh。</source>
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
        <source>--%1 “%2”应为%3到%4的整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知的子命令“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多余的参数“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（%2 不接受此选项）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--lang “%1”应为 zh 或 en</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port 需要设备路径或 COMn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--archive 和 --archive-set 只能选一个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--recorder 需要记录仪的名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export 需要 --csv FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 “%2”应为 yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from 晚于 --to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--csv 和 --raw 不能都写到标准输出（-）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--xlsx 需要文件名：EXCEL数据表不能写到标准输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按通道设置判断档案中一段时间的记录：统计、超限、MKT、每日数据、露点（不用串口）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置或列出一个通道的测点、限值、报警和校准（不用串口）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有通道报警时以退出码 6 结束。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均动力学温度的 ΔH/R（K），默认 10000。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载后按档案中的通道设置判断记录（超限、报警、MKT）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道：1 或 2。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测点位置，如“冷库 2 号 上层”。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下限；none 取消。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上限；none 取消。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报警延时（分钟）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>累计报警：超限时间合计达到延时即报警。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次报警：一次超限持续达到延时才报警。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准偏移量，加在读数上。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准增益，读数先乘以它（默认 1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准证书编号。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准日期 yyyy-MM-dd。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准到期日 yyyy-MM-dd。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从该记录仪时间起生效；不给时对全部记录生效。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 “%2”应为数值或 none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 “%2”应为数值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--mkt-dh-r 应大于 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>profile 需要 --channel 1 或 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--low 大于 --high</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--cumulative 和 --single 只能选一个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--gain 应大于 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 “%2”应为 yyyy-MM-dd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--valid-from “%1”应为 yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--fail-on-alarm 需要 --analyse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 需要 --archive FILE 或 --archive-set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 需要 --recorder NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率：串口的标准速率（如 9600、19200、38400、115200）。默认取 comm.set。</source>
        <translation>Baud rate: a standard serial line rate (such as 9600, 19200, 38400, 115200). Defaults to comm.set.</translation>
    </message>
    <message>
        <source>--baud “%1”不是串口的标准速率（如 9600、19200、38400、115200）</source>
        <translation>--baud “%1” is not a standard serial line rate (such as 9600, 19200, 38400, 115200)</translation>
    </message>
    <message>
        <source>列出档案的审计记录；--verify 核对其摘要链（不用串口）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用程序目录中 archive.set 指定的档案（默认）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只列出该记录仪的条目。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只列出该用户的条目。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>只列出该类事件（如 clock.write、records.store、login）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始时间（UTC）：yyyy-MM-dd 或 &quot;yyyy-MM-dd HH:mm:ss&quot;。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束时间（UTC），含；只给日期时到当天结束。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>核对全部条目的摘要链：完整时退出码 0，断开时 7 并指出第一条断开的条目。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
“kt3650ctl 子命令 --help”列出该子命令的选项。
退出码：0 成功，1 其他失败，2 用法错误，3 串口无法打开，4 记录仪无应答，5 下载未通过检查，6 有通道报警（--fail-on-alarm），7 审计记录或报告的记录被改动。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>info、download、clock、live、export、analyse、profile 或 audit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少子命令（info、download、clock、live、export、analyse、profile、audit）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::DecodingCommands</name>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据源为空，请先读取记录仪数据!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据处理进行中，“%1”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共%1条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>处理数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>处理并导出EXCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXCEL已打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目录不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法创建数据目录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，EXCEL数据表未生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXCEL数据表未能生成，文件位置为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXCEL数据表已成功生成，文件所在位置为</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::DeviceClock</name>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>年</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器与电脑时间一致</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器比电脑%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>慢</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器时钟不是有效的日期时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时钟未写入：%1应为一到两位数字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>星期由“读时钟”或“当前时间”填写，请先执行其中之一。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同步时钟</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::DownloadCheck</name>
    <message>
        <source>时间不是日期：%1“%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺值：%1只有 %2 个值，应有 %3 个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 条 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间重复：%1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间倒退：%1%2 早于前一条 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺记录：%1 至 %2 之间，约缺 %3 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，无有效时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，%1 至 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，间隔 %1 秒%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（按记录推定，“时间间隔”%1 秒与记录不符）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（按记录推定）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，缺 %1 段，重复 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，时间倒退 %1 处</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，非日期 %1 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，缺值 %1 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，“条数”为 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>解码 %1 条，“条数”为 %2 条</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::FastDownload</name>
    <message>
        <source>快速读取全部记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>异常应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答不符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第%1块（地址%2到%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1无法使用（%2），按默认值读取：每块100个寄存器，失败即停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应为“寄存器数,0或1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开，“%1”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“指针”的内容“%1”不是数字，“%2”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指针%1超出16位地址：地址65536起的记录无法读取。将读取%2块（地址0到%3）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取已停止：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1读取失败（%2，已重试%3次），读取停止。%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已断开，%1未读取，读取停止。%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取中断：串口已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取停止：%1未发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取完成：%1 块，%2 字节，%3 秒，重试 %4 次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；未读取%1块：%2，缺块两侧不完整的记录已略去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已读取 %1/%2 块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，%1 字节/秒，剩余约 %2 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尚未读取任何数据。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已读取%1块（地址0到%2，%3字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，其中%1块未读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入page.txt（%1），读取继续进行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”未执行：%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::Kt3650ctl</name>
    <message>
        <source>无法读取 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 内容无效：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 没有 COM 编号：请用 --recorder 指定存入档案的记录仪名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口 %1 已断开：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“写时钟”未完成：发出 %1 个请求，应为 %2 个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪无应答：“写时钟”第 %1 个请求%2（%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时钟已写入，但读回为 %1，偏差 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪时钟：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偏差：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已按本机时间校准；读回时钟：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校准后偏差：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偏差未超过 %1 秒，未校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未找到设置文件 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取设置文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置文件 %1 内容无效，未使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ModSet.set 中的设备地址 %1 不在 1 到 250 之间，请用 --station 指定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未指定串口：请用 --port 指定，或在 %1 中提供 comm.set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port “%1”：COM 编号从 1 开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--port “%1”应为设备路径（如 /dev/ttyUSB0）或 COMn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 CSV 文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取档案：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案：%1，记录仪“%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录：%1 条，%2 至 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录：0 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意：这段时间内测点类型有变化，表头按第一条记录的类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口：%1，%2 bit/s，站号 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条数：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指针：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页数：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间间隔：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 无读数：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始值 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“单次”未发送请求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪无应答：没有一次读数得到有效回复（%1，每次等待 %2 ms；最后一次：%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知的子命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（kt3650ctl --help 列出用法）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序目录 %1 无法使用：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读记录信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“读记录信息”的回复未给出条数和指针</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无效（年%1 月%2 日%3 时%4 分%5 秒%6）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+%1 秒（记录仪快于本机）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒（记录仪慢于本机）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开串口 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”未发送请求</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪无应答：“%1”%2 次请求均未得到有效回复（%3，每次等待 %4 ms；最后一次：%5）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>站号 %1，%2，%3 bit/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待被中断</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>异常回复，异常码 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无回复</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复不完整（%1 字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC 错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回复与请求不符（%1 字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准输出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已中止：读取了 %1 块中的 %2 块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 块（地址 %2）：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入原始数据文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未能存入档案：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入EXCEL数据表 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开档案：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下载未通过检查：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>；</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条数：%1，指针：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取：%1 块，%2 字节，%3 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检查：%1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通过，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未通过，</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案：%1，记录仪“%2”：新增 %3 条，已有 %4 条，时间无效 %5 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXCEL数据表：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未设限值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>限值 %1 至 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，已校准</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 %2%3：没有读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 %2%3：%4 条%5，最低 %6（%7），最高 %8（%9），平均 %10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，MKT %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1：超上限 %2，超下限 %3，在范围内 %4%，%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报警（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1 %2 至 %3，%4 条，%5，峰值 %6（%7）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超上限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超下限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  校准已过期：证书 %1，到期 %2（今天 %3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录：%1 条，%2 至 %3，间隔 %4 秒%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（按最常见的间隔）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>露点：最低 %1，最高 %2，平均 %3；绝对湿度：最低 %4，最高 %5，平均 %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 %2 至 %3，平均 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，超限 %1 次 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取通道设置：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未能存入通道设置：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录仪“%1”通道 %2：没有通道设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 设：%2，%3，下限 %4，上限 %5，延时 %6 分钟，%7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对全部记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自 %1 起</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未填测点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>累计报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，校准 ×%1 %2%3，证书 %4，校准 %5，到期 %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案文件 %1 不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案 %1 中还没有记录，也没有记录仪“%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案 %1 中没有记录仪“%2”；其中的记录仪：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>档案：%1，记录仪“%2”：记录未存入</source>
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
    <message>
        <source>、</source>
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
    <name>kt::Languagesetting</name>
    <message>
        <source>：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::Link</name>
    <message>
        <source>串口已断开（%1）：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通讯进行中，“%1”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多寄存器写入参数无效，命令未发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入参数%1超出0到255，命令未发送</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::LiveReading</name>
    <message>
        <source>单次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1“%2”应为%3到255的数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”未发送：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”未启动：定时(ms)“%2”应为0到65535的整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取于 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此值读取于 %1，最近一次读取（%2）未得到新值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尚未读到此值，最近一次读取（%1）未得到新值</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::LoginController</name>
    <message>
        <source>用户名不能为空!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户名或密码错误!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 登录失败，请检查您是否有此权限或与系统管理员联系！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统出错提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未读取账户文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 第 %2 行无效，已跳过</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未读取初始账户文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连续登录失败，请 %1 秒后再试</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登录未被记住：密钥环未能保存密码（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user name must not contain double quotes or line breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The two passwords do not match.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password could not be hashed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::LoginWindow</name>
    <message>
        <source>No account exists yet. Enter a user name and the password twice to create the first account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm PassWord(&amp;C):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remember username and password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MV7420 temperature acquisition software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name(&amp;U):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PassWord(&amp;P):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>账户文件提示</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::MainController</name>
    <message>
        <source>Selected serial port has been used by other devices!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未找到设置文件 %1，使用默认设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取设置文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置文件 %1 内容无效，使用默认设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial settings could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Prompted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>测点类型数最大为11， 请检查后再保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道类型和设备地址必须是数字， 请检查后再保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1“%2”小于-32768，不是可保存的测点类型数， 请检查后再保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道1类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道2类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址最小值为1，最大为250，请检查后再保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备初始设置保存失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备初始设置保存成功</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::MainModel</name>
    <message>
        <source>测点类型： 0-土壤温度 1-环境温度 2-环境湿度 3-土壤水分 4-光照度 5-二氧化碳 6-电压 7-电流 8-酸碱度 9-氨气 10-硫化氢 11-氧气 12-pm2.5 13-土壤温度PT100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已处理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统正在读取并转换数据，请耐心等待...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开</source>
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
    <message>
        <source>KT3650温湿度记录仪-Tarvelin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据采集通讯状态指示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>实时采集</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>功能号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据实时采集操作</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时(ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检测串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检测到的串口设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设为所选串口号的设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录时间间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    值范围：1-9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>年</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时钟偏差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>默认操作设备地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道1类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道2类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有效记录总数（及指针）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>指针</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>页数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读记录信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清指针</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手动记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按记录按条读取（建议数据量较小及记录未中断过的情况下使用）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始指针</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在读取第          页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按条读取所有记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按页读取所有记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速读取全部记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速读取进度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速读取状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>处理并导出EXCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取进度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>处理数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收命令</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同步时钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按本机时间同步记录仪时钟</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::MeasurementType</name>
    <message>
        <source>温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>湿度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>℃</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>环境湿度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%RH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>土壤水分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光 照 度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电 压 值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电 流 值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>酸 碱 度 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NH3 含量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ppm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H2S 含量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>氧气含量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PM2.5 值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ug/m3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::PortAdvice</name>
    <message>
        <source>用户 %1 已加入 %2 组，但本次登录尚未生效：请注销后重新登录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户 %1 不在 %2 组中：执行 sudo adduser %1 %2，然后注销并重新登录。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ModemManager 正在运行，它可能占用新插入的串口适配器（sudo systemctl stop ModemManager 可停止它）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备 %1 属于 %2:%3，权限 %4，用户 %5 无权读写：需由管理员授予访问权限（例如一条 udev 规则，见 README）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户 %1 已在 %2 组中，但仍不能读写该设备，请检查设备的权限。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::PortMap</name>
    <message>
        <source>端口文件 %1 未读取：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口文件 %1 第 %2 行无效，已跳过</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::PortStatus</name>
    <message>
        <source>串口未打开（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 已打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未选中列表中的串口号</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::ProgramFolder</name>
    <message>
        <source>程序文件夹无法使用：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序文件夹 %1 无法使用：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序文件夹：%1（由 --dir 指定）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序文件夹：%1（程序所在的文件夹）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序文件夹：%1（用户数据文件夹）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RawDataCommands</name>
    <message>
        <source>原始数据 (*.txt);;所有文件 (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据源为空，请先读取记录仪数据!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据未能保存，文件位置为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据已保存到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在与记录仪通讯，“打开原始数据”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件过大，未能打开：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 字节，最多 %2 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件未能打开：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RecordChartView</name>
    <message>
        <source>记录曲线</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;%1 %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RecordCommands</name>
    <message>
        <source>读记录信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清指针</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手动记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录读取的起始地址%1或寄存器数%2超出范围，命令未发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按页读取所有记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“页数”的内容“%1”不是数字，“%2”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已停止：%1 / %2 块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”在第%2块前结束：起始地址%3超过65535，无法读取；已读取%4块（地址0到%5）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取完成：%1 块，%2 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已停止：%1 / %2 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按条读取所有记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取完成：%1 条，%2 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取序号%1无效：从1开始计数，“%2”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取序号%1的起始地址%2超过65535，无法读取，“%3”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入%1（%2），读取继续进行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”的内容“%2”不是数字，“%3”未执行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>尚未读取记录信息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“读记录信息”未发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录条数的请求%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录指针的请求%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 块无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 块应答不完整或有误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取结束：%1 块中 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RecordTableModel</name>
    <message>
        <source>序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RecordingInterval</name>
    <message>
        <source>读参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间间隔“%1”不是数字，未写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间间隔“%1”超出范围，未写入。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值范围：1-9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间间隔%1超出0到65535，记录仪收到%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RecordsWorkspace</name>
    <message>
        <source>数据源</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::RecordsWorkspacePage</name>
    <message>
        <source>下载检查</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>光标读数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>统计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检查结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示全部记录（左键拖框放大，滚轮缩放时间，右键拖动平移）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅导出屏幕范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来源：无（请先在“记录操作”处理数据）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来源：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小值时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大值时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 屏幕范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件未能生成，文件位置为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片编码失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片未能保存，文件位置为</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录分析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>方向</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开始</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>峰值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>峰值时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超上限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超下限</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 分钟</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 最小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 最大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 平均</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MKT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 超限时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 超限次数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>标准差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均动力学温度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超上限时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超下限时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>范围内比例</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报警</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>报警 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::ReplyNotes</name>
    <message>
        <source>%1：站号 %2，功能 %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::Request</name>
    <message>
        <source>无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答校验错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仪器返回异常应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应答与请求不符</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::SerialDeviceCommands</name>
    <message>
        <source>未检测到串口设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检测到 %1 个串口设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>系统提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先在检测到的串口设备中选择一个。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请先在“串口号”列表中选择要对应此设备的串口号。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用所选设备</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备名含有双引号，无法保存到 ports.set。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口对应关系未保存。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM%1 → %2 已保存到 ports.set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络网关</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kt::SerialDevices</name>
    <message>
        <source>序列号 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
