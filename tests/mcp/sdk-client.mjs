// Lists the tools and prompts of `tarvi --mcp` and pings it through the official SDK client.
import assert from "node:assert/strict";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const transport = new StdioClientTransport({ command: process.argv[2], args: ["--mcp"] });
const client = new Client({ name: "tarvi-test", version: "1.0.0" });
await client.connect(transport);

assert.equal(client.getServerVersion().name, "tarvi");
const { tools } = await client.listTools();
assert.equal(tools.length, 22);
assert.equal(tools[0].name, "overview");
assert.equal(tools.at(-1).name, "write_playbook");
const { prompts } = await client.listPrompts();
assert.equal(prompts.length, 9);
const look = await client.getPrompt({ name: "look", arguments: { picked: "V2" } });
assert.ok(look.messages[0].content.text.startsWith("In Tarvi, "));
assert.deepEqual(await client.ping(), {});
const called = await client.callTool({ name: "overview", arguments: {} });
assert.equal(called.isError, true);

await client.close();
console.log(`tools ${tools.length}, prompts ${prompts.length}, ping answered`);
